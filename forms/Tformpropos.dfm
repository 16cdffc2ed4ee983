object FormPropos: TFormPropos
  Caption = 'A Propos . . .'
  ClientWidth = 343
  ClientHeight = 121
  BorderStyle = bsNone
  Position = poMainFormCenter
  object ImageFond: TImage
    Left = 0
    Top = 0
    Width = 343
    Height = 121
    Picture = 'fond.jpg'
  end
  object LabelLogiciel: TLabel
    Left = 120
    Top = 16
    Caption = ' Lirvan '
    Font.Name = 'Arial'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clSilver
    Transparent = True
  end
  object LabelNom: TLabel
    Left = 120
    Top = 40
    Caption = 'Les auteurs de Lirvan - Lirvan 2026'
    Font.Name = 'Arial'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clSilver
    Transparent = True
  end
  object LabelVersion: TLabel
    Left = 120
    Top = 64
    Caption = 'Version :   1.0'
    Font.Name = 'Arial'
    Font.Size = 8
    Font.Style = [fsBold]
    Font.Color = clSilver
    Transparent = True
  end
  object ButtonOK: TButton
    Left = 256
    Top = 88
    Width = 75
    Height = 25
    Caption = 'OK'
    ModalResult = 1
    TabOrder = 0
  end
end
