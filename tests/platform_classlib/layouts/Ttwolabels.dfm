object FormRegistrations: TFormRegistrations
  object Probe1: TProbe
    OnClick = ProbeClick
  end
  object Label1: TLabel
    Caption = 'un'
  end
  object Label2: TLabel
    Caption = 'deux'
  end
end
