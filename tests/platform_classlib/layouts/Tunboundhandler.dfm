object FormFault: TFormFault
  object Probe1: TProbe
    Left = 8
    OnClick = ProbeClick
  end
  object Label1: TLabel
    Caption = 'x'
  end
end
