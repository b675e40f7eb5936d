#pragma once
// Number and colour texts as the program's files store them. QtCore only: the screen colour of
// a TColor is in plattform/Farben.h.

#include <QString>
#include <QStringView>
#include <stdexcept>

// Pascal's Val for 32-bit integers: leading blanks are skipped, an optional sign, "$" or "0x" for
// hexadecimal. Reading stops at the first bad character; Code is then its 1-based position (0 when
// the whole text was read), and the result is the value of the digits before it (0 when there
// were none). An empty or blank text gives Code = its length + 1. A value outside 32 bits stops
// at the digit that overflows.
qint32 Val(const QString &Text, int &Code);
qint32 Val(QStringView Text, int &Code);

// The number rule of the project settings file (core/ProjektDateiFormat): blanks (not tabs)
// before the number are skipped, a sign is taken, "$" in front marks hexadecimal ("0x" does not);
// any other character ends the number and Ok is false. The value is that of the digits before
// the first bad character (0 when there are none); a value outside 32 bits stops at the digit that
// overflows. Ok is false for an empty or blank text.
qint32 ProjektDateiZahl(const QString &Text, bool &Ok);

class EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const QString &Meldung)
      : std::runtime_error(Meldung.toStdString()), FMeldung(Meldung) {}
  const QString &Meldung() const { return FMeldung; }

private:
  QString FMeldung;
};

// Strict conversion: the whole text must be a number (as Val reads it), else EConvertError with
// the text "'<text>' ist kein gültiger Integerwert".
qint32 StrToInt(const QString &Text);
bool TryStrToInt(const QString &Text, qint32 &Wert);
bool TryStrToInt(QStringView Text, qint32 &Wert);
qint32 StrToIntDef(const QString &Text, qint32 Vorgabe);
// Upper-case hexadecimal with at least Stellen digits.
QString IntToHex(quint32 Wert, int Stellen);

// A colour as the VCL stores it: 32 bits, $00BBGGRR for a plain colour, $FF0000nn for the system
// colour nn, clNone and clDefault.
using TColor = qint32;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMedGray = 0xA4A0A0, clLtGray = 0xC0C0C0, clDkGray = 0x808080;
constexpr TColor clSystemColor = TColor(0xFF000000);
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                 clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                 clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
                 clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7,
                 clWindowText = clSystemColor | 8, clCaptionText = clSystemColor | 9,
                 clActiveBorder = clSystemColor | 10, clInactiveBorder = clSystemColor | 11,
                 clAppWorkSpace = clSystemColor | 12, clHighlight = clSystemColor | 13,
                 clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                 clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                 clBtnText = clSystemColor | 18, clInactiveCaptionText = clSystemColor | 19,
                 clBtnHighlight = clSystemColor | 20, cl3DDkShadow = clSystemColor | 21,
                 cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
                 clInfoBk = clSystemColor | 24, clHotLight = clSystemColor | 26,
                 clGradientActiveCaption = clSystemColor | 27,
                 clGradientInactiveCaption = clSystemColor | 28,
                 clMenuHighlight = clSystemColor | 29, clMenuBar = clSystemColor | 30;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// The colour's name (clRed, clBtnFace ...) or "$" and 8 upper-case hexadecimal digits.
QString ColorToString(TColor Farbe);
// A colour name (any case) or a number as StrToInt reads it; false for anything else.
bool TryStringToColor(const QString &Text, TColor &Farbe);
// As TryStringToColor; EConvertError for a bad text.
TColor StringToColor(const QString &Text);

// TColor of red, green and blue (the Windows RGB macro).
constexpr TColor RGB(int r, int g, int b) { return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)); }
