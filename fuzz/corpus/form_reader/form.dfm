object Form1: TFuzzForm
  Left = 192
  Top = 107
  Caption = 'KVT Progress Bar Demo'
  ClientHeight = 300
  ClientWidth = 400
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold, fsItalic]
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Comp1: TFuzzComponent
    Number = $8000000F
    Ratio = 70.000000000000000000
    Text = 'It''s'#13#10'two' +
      ' lines'
    Flag = True
    Kind = fkTwo
    Kinds = [fkOne, fkThree]
    Colour = clLime
    Link = Form1
    Items.Strings = (
      'first'
      'second')
    Font.Style = []
    OnPing = Ping
  end
end
