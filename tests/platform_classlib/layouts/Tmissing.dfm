object FormFault: TFormFault
  object Probe1: TProbe
  end
end
