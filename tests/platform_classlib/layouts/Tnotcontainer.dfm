object FormFault: TFormFault
  object Probe1: TProbe
    Left = 8
    OnClick = ProbeClick
  end
  object Label1: TLabel
    object Probe2: TProbe
    end
  end
end
