object FormValid: TFormValid
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = '  Caisse d'#233'part '#8364
  ClientWidth = 240
  ClientHeight = 150
  BorderStyle = bsDialog
  BorderIcons = [biSystemMenu]
  Position = poDesigned
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  OnShow = FormShow
  OnClose = FormClose
  object Probe: TProbe
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Text = 'Janvier' +
      ' F'#233'vrier ''x'''
    Utf = 'Débit €'
    Numbers = (90 185 -3)
    Lines = (
      'a'
      'b'#233)
    Flags = [goVertLine, goRowSelect]
    Empty = []
    Ratio = 45000.5
    Negative = -4
    Hex = $00FF00
    Font.Name = 'Comic Sans MS'
    Font.Size = 9
    Font.Style = [fsBold, fsItalic]
    Font.Color = clNavy
    TabOrder = 1
    OnClick = ProbeClick
    OnKeyPress = ProbeKeyPress
    object Inner: TLabel
      Left = 5
      Top = 6
      Caption = 'Int'#233'rieur'
      OnClick = ProbeClick
    end
  end
  object EditName: TEdit
    Left = 8
    Top = 120
    Width = 100
    Height = 21
    Text = 'abc'
    TabOrder = 0
    OnChange = EditChange
  end
  object ButtonOk: TButton
    Left = 120
    Top = 120
    Width = 75
    Height = 25
    Caption = 'OK'
    ModalResult = 1
    Hint = 'Valider'
    ShowHint = True
    Cursor = crHandPoint
    Enabled = False
    TabOrder = 2
  end
end
