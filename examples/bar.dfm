object Sample: TForm
  Left = 0
  Top = 0
  Caption = 'Progress bar sample'
  ClientWidth = 440
  ClientHeight = 200
  Color = clBtnFace
  object Bar1: TProgBar
    Left = 8
    Top = 8
    Width = 424
    Height = 120
    ColorBackGnd = clMaroon
    ColorGrid = clNavy
    ColorMin = clLime
    ColorMax = clYellow
    Font.Color = clNavy
    Font.Height = -30
    Font.Name = 'Times New Roman'
    Font.Style = [fsBold, fsItalic]
    FrameStyleOuter = fsRaised
    FrameStyleInner = fsLowered
    MarginBottom = 14
    MarginLeft = 24
    MarginRight = 8
    MarginTop = 38
    ShowColorGradient = True
    TextAngle = 45
    TextPosX = 212
    TextPosY = 80
    Value = 70.000000000000000000
  end
  object Bar2: TProgBar
    Left = 8
    Top = 136
    Width = 424
    Height = 28
    ColorGrid = clBlack
    GridDist = 10
    FrameStyleOuter = fsEngraved
    FrameStyleInner = fsSimple
    Max = 500.000000000000000000
    TextVisible = False
    Value = 350.000000000000000000
  end
  object Bar3: TProgBar
    Left = 8
    Top = 168
    Width = 424
    Height = 28
    ColorMapMode = cgmMove
    ShowColorGradient = True
    FrameStyleOuter = fsEmbossed
    FrameStyleInner = fsNone
    Direction = dirLeftward
    Value = 45.000000000000000000
  end
end
