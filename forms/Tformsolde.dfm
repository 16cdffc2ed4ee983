object FormSolde: TFormSolde
  Caption = '  Solde Départ'
  ClientWidth = 201
  ClientHeight = 153
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu]
  Position = poMainFormCenter
  object LabelDate: TLabel
    Left = 16
    Top = 12
    Caption = 'Date :'
  end
  object DateTimePickerSolde: TDateTimePicker
    Left = 16
    Top = 28
    Width = 105
    Height = 21
    Kind = dtkDate
    DateFormat = dfShort
    TabOrder = 1
  end
  object LabelSolde: TLabel
    Left = 16
    Top = 60
    Caption = 'Solde de Départ :'
  end
  object EditSolde: TEdit
    Left = 16
    Top = 76
    Width = 121
    Height = 21
    Text = '0'
    TabOrder = 0
    OnChange = EditSoldeChange
  end
  object BtmOK: TButton
    Left = 110
    Top = 116
    Width = 75
    Height = 25
    Caption = 'OK'
    ModalResult = 1
    TabOrder = 2
  end
end
