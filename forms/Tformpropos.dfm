object FormPropos: TFormPropos
  Caption = 'A Propos . . .'
  ClientWidth = 343
  ClientHeight = 121
  BorderStyle = bsNone
  Position = poMainFormCenter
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
