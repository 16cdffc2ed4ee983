object FormFault: TFormFault
  object Probe1: TProbe
    Colour = clRed
    OnClick = ProbeClick
  end
  object Label1: TLabel
    Caption = 'x'
  end
end
