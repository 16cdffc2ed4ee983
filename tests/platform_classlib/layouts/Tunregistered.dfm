object FormFault: TFormFault
  object Probe1: TProbe
  end
  object Label1: TLabel
  end
  object Probe9: TProbe
  end
end
