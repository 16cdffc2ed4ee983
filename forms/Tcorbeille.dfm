object FormCorbeille: TFormCorbeille
  Caption = '  Compte :    '
  ClientWidth = 686
  ClientHeight = 469
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Position = poMainFormCenter
  OnShow = FormShow
  OnClose = FormClose
  object LabelNom: TLabel
    Left = 14
    Top = 16
    Caption = 'Liste des Transactions supprimées :'
    Font.Name = 'Arial'
    Font.Size = 12
    Font.Style = [fsBold, fsUnderline]
    Font.Color = clOlive
  end
  object LabelDateSuppression1: TLabel
    Left = 8
    Top = 40
    Width = 113
    Height = 25
    AutoSize = False
    Alignment = taCenter
    Transparent = True
    Caption = 'Date de'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelDateSuppression2: TLabel
    Left = 8
    Top = 56
    Width = 113
    Height = 25
    AutoSize = False
    Alignment = taCenter
    Transparent = True
    Caption = 'Suppression'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelLibelle: TLabel
    Left = 120
    Top = 56
    Width = 185
    Height = 25
    AutoSize = False
    Alignment = taCenter
    Caption = 'Libellé'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelMontant: TLabel
    Left = 304
    Top = 56
    Width = 97
    Height = 25
    AutoSize = False
    Alignment = taCenter
    Caption = 'Montant'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelEtat: TLabel
    Left = 400
    Top = 56
    Width = 81
    Height = 25
    AutoSize = False
    Alignment = taCenter
    Caption = 'Etat'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object LabelDate: TLabel
    Left = 480
    Top = 56
    Width = 105
    Height = 25
    AutoSize = False
    Alignment = taCenter
    Caption = 'Date'
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold]
    Font.Color = clNavy
  end
  object StringGridCorbeille: TStringGrid
    Left = 8
    Top = 80
    Width = 577
    Height = 375
    BorderStyle = bsNone
    ColCount = 5
    RowCount = 15
    FixedCols = 0
    FixedRows = 0
    DefaultRowHeight = 24
    ColWidths = (112 182 95 84 99)
    Options = [goVertLine, goRowSelect, goRangeSelect]
    ScrollBars = ssVertical
    Font.Name = 'Comic Sans MS'
    Font.Size = 8
    Font.Color = clNavy
    TabOrder = 0
  end
  object btmRestaurer: TButton
    Left = 600
    Top = 112
    Width = 73
    Height = 25
    Caption = 'Restaurer'
    Font.Style = [fsBold]
    TabOrder = 1
    OnClick = btmRestaurerClick
  end
  object BtmSupprimer: TButton
    Left = 600
    Top = 152
    Width = 73
    Height = 25
    Caption = 'Supprimer'
    Font.Style = [fsBold]
    TabOrder = 3
    OnClick = BtmSupprimerClick
  end
  object BtmVider: TButton
    Left = 600
    Top = 224
    Width = 73
    Height = 25
    Caption = 'Vider'
    Font.Style = [fsBold]
    TabOrder = 2
    OnClick = BtmViderClick
  end
end
