object FormCompte: TFormCompte
  Caption = '  Compte :    '
  ClientWidth = 657
  ClientHeight = 541
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Position = poDesktopCenter
  OnShow = FormShow
  OnClose = FormClose
  object GroupBoxTransaction: TGroupBox
    Left = 16
    Top = 8
    Width = 601
    Height = 81
    Caption = ' Ajout d''un montant : '
    TabOrder = 0
    object RadioButtonDebit: TRadioButton
      Left = 16
      Top = 24
      Width = 65
      Height = 17
      Caption = 'Débit'
      Checked = True
      Font.Name = 'Verdana'
      Font.Size = 8
      Font.Style = [fsBold]
      TabOrder = 0
      OnClick = RadioButtonDebitClick
      OnKeyPress = BtmKeyPress
    end
    object RadioButtonCredit: TRadioButton
      Left = 16
      Top = 48
      Width = 65
      Height = 17
      Caption = 'Crédit'
      Font.Name = 'Verdana'
      Font.Size = 8
      Font.Style = []
      TabOrder = 1
      OnClick = RadioButtonCreditClick
      OnKeyPress = BtmKeyPress
    end
    object LabelDate: TLabel
      Left = 96
      Top = 24
      Caption = 'Date :'
    end
    object DateTimePicker: TDateTimePicker
      Left = 96
      Top = 40
      Width = 97
      Height = 21
      Kind = dtkDate
      DateFormat = dfShort
      TabOrder = 2
      OnKeyPress = BtmKeyPress
    end
    object LabelMontant: TLabel
      Left = 208
      Top = 24
      Caption = 'Montant :'
    end
    object EditMontant: TEdit
      Left = 208
      Top = 40
      Width = 121
      Height = 21
      Text = ''
      TabOrder = 3
      OnChange = EditMontantChange
      OnKeyPress = BtmKeyPress
    end
    object LabelLibelle: TLabel
      Left = 360
      Top = 24
      Caption = 'Libellé :'
    end
    object ComboBoxLibelle: TComboBox
      Left = 360
      Top = 40
      Width = 225
      Height = 21
      Style = csDropDown
      Text = ''
      TabOrder = 4
      OnChange = ComboBoxLibelleChange
      OnKeyPress = BtmKeyPress
    end
  end
  object ImageDebut: TImage
    Left = 232
    Top = 104
    Width = 10
    Height = 10
    Cursor = crHandPoint
    Hint = 'Première fiche'
    ShowHint = True
    Transparent = True
    Picture = 'debut.bmp'
    OnClick = ImageDebutClick
  end
  object ImageDecrement: TImage
    Left = 248
    Top = 104
    Width = 9
    Height = 10
    Cursor = crHandPoint
    Hint = 'Fiche précédente'
    ShowHint = True
    Transparent = True
    Picture = 'decrement.bmp'
    OnClick = ImageDecrementClick
  end
  object LabelFiche: TLabel
    Left = 264
    Top = 104
    Width = 89
    Height = 16
    AutoSize = False
    Alignment = taCenter
    Caption = ''
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Color = clNavy
  end
  object ImageIncrement: TImage
    Left = 360
    Top = 104
    Width = 9
    Height = 10
    Cursor = crHandPoint
    Hint = 'Fiche suivante'
    ShowHint = True
    Transparent = True
    Picture = 'increment.bmp'
    OnClick = ImageIncrementClick
  end
  object ImageFin: TImage
    Left = 376
    Top = 104
    Width = 10
    Height = 10
    Cursor = crHandPoint
    Hint = 'Dernière fiche'
    ShowHint = True
    Transparent = True
    Picture = 'fin.bmp'
    OnClick = ImageFinClick
  end
  object LabelCompteDate: TLabel
    Left = 23
    Top = 120
    Width = 89
    Height = 26
    AutoSize = False
    Alignment = taCenter
    Caption = 'Date '
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Color = clNavy
  end
  object LabelCompteLibelle: TLabel
    Left = 111
    Top = 120
    Width = 193
    Height = 26
    AutoSize = False
    Alignment = taCenter
    Caption = 'Libellé'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Color = clNavy
  end
  object LabelCompteDebit: TLabel
    Left = 295
    Top = 120
    Width = 89
    Height = 26
    AutoSize = False
    Alignment = taCenter
    Caption = 'Débit'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Color = clNavy
  end
  object LabelCompteCredit: TLabel
    Left = 383
    Top = 120
    Width = 89
    Height = 26
    AutoSize = False
    Alignment = taCenter
    Caption = 'Crédit'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Color = clNavy
  end
  object LabelCompteSolde: TLabel
    Left = 463
    Top = 120
    Width = 89
    Height = 26
    AutoSize = False
    Alignment = taCenter
    Caption = 'Solde'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Color = clNavy
  end
  object StringGridCompte: TStringGrid
    Left = 23
    Top = 144
    Width = 529
    Height = 360
    BorderStyle = bsNone
    ColCount = 5
    RowCount = 15
    FixedCols = 0
    FixedRows = 0
    DefaultRowHeight = 24
    ColWidths = (90 185 82 83 85)
    Options = [goVertLine, goRowSelect]
    ScrollBars = ssNone
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Color = clNavy
    TabOrder = 1
  end
  object CheckListBoxEtat: TCheckListBox
    Left = 4
    Top = 144
    Width = 14
    Height = 365
    BorderStyle = bsNone
    Color = clBtnFace
    ItemHeight = 24
    Items.Strings = ('' '' '' '' '' '' '' '' '' '' '' '' '' '' '')
    TabOrder = 2
    OnClickCheck = CheckListBoxEtatClickCheck
  end
  object CheckListBoxEtatVerif: TCheckListBox
    Left = 554
    Top = 144
    Width = 14
    Height = 365
    BorderStyle = bsNone
    Color = clBtnFace
    ItemHeight = 24
    Items.Strings = ('' '' '' '' '' '' '' '' '' '' '' '' '' '' '')
    TabOrder = 3
    OnClickCheck = CheckListBoxEtatVerifClickCheck
  end
  object BtmAjout: TButton
    Left = 576
    Top = 200
    Width = 75
    Height = 25
    Caption = 'Ajout'
    Enabled = False
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 4
    OnClick = BtmAjoutClick
  end
  object BtmModifier: TButton
    Left = 576
    Top = 256
    Width = 75
    Height = 25
    Caption = 'Modifier'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 5
    OnClick = BtmModifierClick
  end
  object BtmSupprimer: TButton
    Left = 576
    Top = 312
    Width = 75
    Height = 25
    Caption = 'Supprimer'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 6
    OnClick = BtmSupprimerClick
  end
  object BtmImprimer: TButton
    Left = 576
    Top = 384
    Width = 75
    Height = 25
    Caption = 'Imprimer'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 7
    OnClick = BtmImprimerClick
  end
  object BtmAjoutLibelle: TButton
    Left = 576
    Top = 416
    Width = 75
    Height = 25
    Caption = 'Ajout Libellé'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 8
    OnClick = BtmAjoutLibelleClick
  end
  object BtmCorbeille: TButton
    Left = 576
    Top = 448
    Width = 75
    Height = 25
    Caption = 'Corbeille'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 9
    OnClick = BtmCorbeilleClick
  end
  object BtmListCompte: TButton
    Left = 576
    Top = 480
    Width = 75
    Height = 25
    Caption = 'Liste Compte'
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 10
    OnClick = BtmListCompteClick
  end
  object BtmModifOk: TButton
    Left = 576
    Top = 200
    Width = 75
    Height = 25
    Caption = 'Ok'
    Visible = False
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 11
    OnClick = BtmModifOkClick
  end
  object BtmModifAnnuler: TButton
    Left = 576
    Top = 256
    Width = 75
    Height = 25
    Caption = 'Annuler'
    Visible = False
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clNavy
    TabOrder = 12
    OnClick = BtmModifAnnulerClick
  end
  object ImagePropos: TImage
    Left = 640
    Top = 0
    Width = 16
    Height = 16
    Cursor = crHandPoint
    Picture = 'propos.ico'
    OnClick = ImageProposClick
  end
  object LabelResteCocher: TLabel
    Left = 8
    Top = 512
    Caption = ''
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelSoldeReel: TLabel
    Left = 216
    Top = 512
    Caption = ''
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelSoldeTheorique: TLabel
    Left = 416
    Top = 512
    Caption = ''
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
end
