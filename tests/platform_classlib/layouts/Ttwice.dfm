object FormFault: TFormFault
  object Probe1: TProbe
  end
  object Label1: TLabel
  end
  object Probe1: TProbe
  end
end
