object FormControls: TFormControls
  Caption = ' Contr'#244'les'
  ClientWidth = 420
  ClientHeight = 300
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Position = poDesigned
  object GroupBoxTransaction: TGroupBox
    Left = 8
    Top = 8
    Width = 260
    Height = 81
    Caption = ' Ajout d''un montant : '
    TabOrder = 0
    object RadioButtonDebit: TRadioButton
      Left = 16
      Top = 24
      Width = 65
      Height = 17
      Caption = 'D'#233'bit'
      Checked = True
      Font.Name = 'Verdana'
      Font.Size = 8
      Font.Style = [fsBold]
      TabOrder = 0
      OnClick = RadioClick
      OnKeyPress = AnyKeyPress
    end
    object RadioButtonCredit: TRadioButton
      Left = 16
      Top = 48
      Width = 65
      Height = 17
      Caption = 'Cr'#233'dit'
      Font.Name = 'Verdana'
      Font.Size = 8
      Font.Style = []
      TabOrder = 1
      OnClick = RadioClick
    end
    object DateTimePicker: TDateTimePicker
      Left = 96
      Top = 40
      Width = 97
      Height = 21
      Kind = dtkDate
      DateFormat = dfShort
      Date = 45000.5
      Time = 0.25
      TabOrder = 2
      OnChange = AnyChange
    end
  end
  object LabelFiche: TLabel
    Left = 280
    Top = 8
    Width = 89
    Height = 16
    AutoSize = False
    Alignment = taCenter
    Transparent = True
    Caption = '3 / 12'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Color = clNavy
  end
  object EditNomCompte: TEdit
    Left = 280
    Top = 32
    Width = 121
    Height = 21
    MaxLength = 25
    Text = 'Courant'
    TabOrder = 1
    OnChange = AnyChange
  end
  object ComboBoxLibelle: TComboBox
    Left = 280
    Top = 60
    Width = 121
    Height = 21
    Style = csDropDown
    Text = ''
    Items.Strings = (
      'Loyer'
      'Salaire')
    TabOrder = 2
    OnChange = AnyChange
  end
  object ImageDebut: TImage
    Left = 8
    Top = 96
    Width = 10
    Height = 10
    Cursor = crHandPoint
    Hint = 'Premi'#232're fiche'
    ShowHint = True
    Transparent = True
    Picture = 'mask.bmp'
    OnClick = ImageClick
  end
  object StringGridCompte: TStringGrid
    Left = 26
    Top = 112
    Width = 240
    Height = 120
    BorderStyle = bsNone
    ColCount = 3
    RowCount = 5
    FixedCols = 0
    FixedRows = 0
    DefaultRowHeight = 24
    ColWidths = (90 100 50)
    Options = [goVertLine, goRowSelect, goRangeSelect]
    ScrollBars = ssNone
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Color = clNavy
    TabOrder = 3
  end
  object CheckListBoxEtat: TCheckListBox
    Left = 8
    Top = 112
    Width = 14
    Height = 120
    BorderStyle = bsNone
    Color = clBtnFace
    ItemHeight = 24
    Items.Strings = ('' '' '' '' '')
    TabOrder = 4
    OnClickCheck = CheckClick
  end
  object ListBoxCompte: TListBox
    Left = 280
    Top = 112
    Width = 121
    Height = 80
    ItemHeight = 16
    Items.Strings = (
      'Courant'
      'Epargne')
    TabOrder = 5
    OnClick = ListClick
    OnDblClick = ListClick
  end
  object BtmOK: TButton
    Left = 280
    Top = 240
    Width = 75
    Height = 25
    Caption = 'OK'
    ModalResult = 1
    Enabled = False
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    TabOrder = 6
  end
  object SpinEditCopies: TCSpinEdit
    Left = 8
    Top = 240
    Width = 50
    Height = 22
    MinValue = 1
    MaxValue = 9
    Value = 2
    TabOrder = 7
  end
end
