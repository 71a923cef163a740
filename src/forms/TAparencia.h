#pragma once

#include <QFont>
#include <QStringList>

// The look the windows were laid out for. Their pixel sizes assume the metrics of Tahoma 8,
// which the desktop may lack, so the program brings the font files along; and the texts that
// Qt draws itself (Yes/No, the file dialog) are shown in Brazilian Portuguese, as the rest
// of the program. Class operations only.
class TAparencia {
public:
    TAparencia() = delete;

    static inline const QString kFamilia = QStringLiteral("Tahoma");
    static constexpr int kPontos = 8;

    // Call once the application object exists, before any window is made: loads the fonts
    // and Qt's Portuguese translations, makes Tahoma 8 the font of every window and leaves
    // window captions exactly as the windows set them. False when Tahoma could not be
    // found; the windows then use the desktop's font and grow where it is wider.
    static bool Aplicar();

    // Where tahoma.ttf and tahomabd.ttf are looked for: a "fonts" folder beside the
    // program, then the folder of Debian's fonts-wine package.
    static QStringList PastasFontes();
    static bool CarregarFontes();
    // The translations of Qt's own texts for pt_BR; false when none was found.
    static bool CarregarTraducoes();
    static QFont Fonte();
};
