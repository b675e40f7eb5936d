#pragma once
// Columns of a line as the program's files and the stations' lines count them: from 1.
// QtCore only.

#include <QString>
#include <QStringView>

// Anzahl characters of Zeile from column Von (1-based); all to the end of the line when Anzahl is
// negative. Shorter when the line ends first; a null string when Von lies before column 1 or past
// the line's last character.
inline QString Spalten(const QString &Zeile, int Von, int Anzahl = -1) {
  if (Von < 1 || Von > Zeile.size()) return QString();
  return Zeile.mid(Von - 1, Anzahl);
}

// The same columns as a view into Zeile (no copy); null where Spalten gives a null string.
inline QStringView SpaltenAnsicht(const QString &Zeile, int Von, int Anzahl = -1) {
  if (Von < 1 || Von > Zeile.size()) return QStringView();
  return QStringView(Zeile).mid(Von - 1, Anzahl);
}
inline QStringView SpaltenAnsicht(QStringView Zeile, int Von, int Anzahl = -1) {
  if (Von < 1 || Von > Zeile.size()) return QStringView();
  return Zeile.mid(Von - 1, Anzahl);
}
