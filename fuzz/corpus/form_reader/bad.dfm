object Form1: TFuzzForm
  object Comp1: TFuzzComponent
    Kind = fsBold
    Data = {0A0B}
  end
end
