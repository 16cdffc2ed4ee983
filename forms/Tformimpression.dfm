object FormImpression: TFormImpression
  Caption = ' Demande d''Impression'
  ClientWidth = 345
  ClientHeight = 209
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu]
  Position = poMainFormCenter
end
