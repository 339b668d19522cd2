inherited Form2: TFuzzForm
  OnShow = Ping
  object Inner: TForm [0]
    Visible = False
    object C2: TFuzzComponent
      Ratio = -1.5E-10
      Lines = ('a' 'b')
      Tag = -2147483648
    end
  end
end
