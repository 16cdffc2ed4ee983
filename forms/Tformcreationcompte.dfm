object FormCreationCompte: TFormCreationCompte
  Caption = ' Création d''un Compte'
  ClientWidth = 241
  ClientHeight = 105
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu]
  Position = poMainFormCenter
  OnClose = FormClose
  object LabelNomCompte: TLabel
    Left = 16
    Top = 12
    Caption = 'Entrer le nom de votre Compte :'
  end
  object EditNomCompte: TEdit
    Left = 16
    Top = 32
    Width = 209
    Height = 21
    MaxLength = 25
    Text = ''
    TabOrder = 0
    OnChange = EditNomCompteChange
    OnKeyPress = EditNomCompteKeyPress
  end
  object BtmCreation: TButton
    Left = 150
    Top = 68
    Width = 75
    Height = 25
    Caption = 'Créer'
    Enabled = False
    TabOrder = 1
    OnClick = BtmCreationClick
  end
end
