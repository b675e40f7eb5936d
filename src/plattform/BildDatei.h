#pragma once
// Picture files (the user's loco and article pictures): read whole through DateiLesen, so only a
// regular file within its bound, then decoded by their content, whatever the extension says.

#include <QImage>
#include <QString>

// The picture of the file (path resolved case-insensitively); a null image when the file cannot be
// read or holds no picture, with the reason in Fehler.
QImage BildDateiLesen(const QString &Datei, QString *Fehler = nullptr);
