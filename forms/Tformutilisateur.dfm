object FormUtilisateur: TFormUtilisateur
  Caption = '  Selectionner votre compte'
  ClientWidth = 297
  ClientHeight = 241
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Position = poDesktopCenter
  OnShow = FormShow
  object LabelSelectionCompte: TLabel
    Left = 16
    Top = 12
    Caption = 'Selectionner votre Compte : '
  end
  object ListBoxCompte: TListBox
    Left = 16
    Top = 32
    Width = 177
    Height = 193
    ItemHeight = 16
    TabOrder = 0
    OnClick = ListBoxCompteClick
    OnDblClick = ListBoxCompteDblClick
    OnKeyPress = ListBoxCompteKeyPress
  end
  object BtmOuvrirCompte: TButton
    Left = 208
    Top = 32
    Width = 75
    Height = 25
    Caption = 'Ouvrir'
    Enabled = False
    TabOrder = 1
    OnClick = BtmOuvrirCompteClick
  end
  object BtmCreerCompte: TButton
    Left = 208
    Top = 72
    Width = 75
    Height = 25
    Caption = 'Créer'
    TabOrder = 2
    OnClick = BtmCreerCompteClick
  end
  object BtmSupprimer: TButton
    Left = 208
    Top = 112
    Width = 75
    Height = 25
    Caption = 'Supprimer'
    TabOrder = 3
    OnClick = BtmSupprimerClick
  end
end
