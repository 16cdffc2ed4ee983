object FormImpression: TFormImpression
  Caption = ' Demande d''Impression'
  ClientWidth = 440
  ClientHeight = 241
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu]
  Position = poMainFormCenter
  object LabelTitre: TLabel
    Left = 0
    Top = 14
    Width = 440
    Height = 22
    AutoSize = False
    Alignment = taCenter
    Caption = 'Options d''Impression'
    Font.Name = 'Arial'
    Font.Size = 12
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object RBToutes: TRadioButton
    Left = 20
    Top = 56
    Width = 17
    Height = 17
    Caption = ''
    Checked = True
    TabOrder = 0
    OnClick = RBToutesClick
  end
  object RBMois: TRadioButton
    Left = 20
    Top = 94
    Width = 17
    Height = 17
    Caption = ''
    TabOrder = 1
    OnClick = RBMoisClick
  end
  object ComboBoxMois: TComboBox
    Left = 250
    Top = 92
    Width = 97
    Height = 21
    Style = csDropDown
    Enabled = False
    DropDownCount = 12
    Items.Strings = (
      'Janvier'
      'Février'
      'Mars'
      'Avril'
      'Mai'
      'Juin'
      'Juillet'
      'Août'
      'Septembre'
      'Octobre'
      'Novembre'
      'Décembre')
    TabOrder = 2
  end
  object CSpinEditMois: TCSpinEdit
    Left = 355
    Top = 92
    Width = 65
    Height = 22
    MinValue = 0
    MaxValue = 0
    Value = 0
    Enabled = False
    TabOrder = 3
  end
  object RBDuAu: TRadioButton
    Left = 20
    Top = 134
    Width = 17
    Height = 17
    Caption = ''
    TabOrder = 4
    OnClick = RBDuAuClick
  end
  object DateTimePickerDu: TDateTimePicker
    Left = 250
    Top = 132
    Width = 105
    Height = 21
    Kind = dtkDate
    DateFormat = dfShort
    Date = 38718.000000000000000000
    Time = 38718.000000000000000000
    Enabled = False
    TabOrder = 5
    OnChange = DateTimePickerDuChange
  end
  object LabelAu: TLabel
    Left = 200
    Top = 168
    Width = 44
    Height = 16
    AutoSize = False
    Alignment = taRightJustify
    Caption = 'Au'
    Enabled = False
  end
  object DateTimePickerAu: TDateTimePicker
    Left = 250
    Top = 164
    Width = 105
    Height = 21
    Kind = dtkDate
    DateFormat = dfShort
    Date = 38718.000000000000000000
    Time = 38718.000000000000000000
    Enabled = False
    TabOrder = 6
    OnChange = DateTimePickerAuChange
  end
  object BtmImprimer: TButton
    Left = 349
    Top = 204
    Width = 75
    Height = 25
    Caption = 'Imprimer'
    ModalResult = 1
    TabOrder = 7
    OnClick = BtmImprimerClick
  end
  object LabelMois: TLabel
    Left = 42
    Top = 96
    Caption = 'Toutes les Transactions du mois de'
    Enabled = False
    OnClick = RBMoisClick
  end
  object LabelToutes: TLabel
    Left = 42
    Top = 58
    Caption = 'Toutes les Transactions'
  end
  object LabelDu: TLabel
    Left = 42
    Top = 136
    Caption = 'Toutes les Transactions Du'
    Enabled = False
  end
end
