object GaugeForm: TGaugeForm
  ClientWidth = 200
  ClientHeight = 30
  object Bar: TProgBar
    Left = 0
    Top = 0
    Width = 200
    Height = 30
    Value = 25.000000000000000000
  end
end
