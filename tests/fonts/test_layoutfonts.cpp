/*
 * Checks the keyboard-layout font files kept under a directory fixed at build time by loading them
 * as application fonts. The font is added to the font database, looked up by its family, and
 * removed again. loadsUnderItsFamily and keyDrawsLayoutLetter remove it before their comparisons,
 * so a failed check does not leave it registered for the next row. keyDrawsLayoutLetter checks the
 * glyph mapping two ways: through QRawFont glyph indexes, and by drawing the key through the
 * family and comparing the pixels with DejaVu Sans drawing the layout's letter.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

// The keyboard-layout fonts that the build makes: each loads under its own family, draws the
// letters of its layout on the ASCII keys, and goes away again when removed.
class TestLayoutFonts : public QObject
{
    Q_OBJECT

private:
    static QString fontPath(const QString &family)
    {
        // The family name is also the file's base name, so ORVR1 is read from ORVR1.ovf in that
        // directory.
        return QStringLiteral(PENVARA_BINARY_DIR "/System/UVEN/") + family + QStringLiteral(".ovf");
    }

    static QImage render(const QFont &font, const QString &text)
    {
        // The 64 px square with its baseline at y = 48 leaves room for one 40 px glyph. The fill
        // is needed because a new ARGB32 image holds undefined pixels, and those would make two
        // renders differ.
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(8, 48, text);
        // Ending the painter before returning makes sure all drawing has reached the image that is
        // copied out.
        painter.end();
        return image;
    }

    static QFont pixelFont(const QString &family)
    {
        QFont font(family);
        // Pixel size 40 and no hinting match the QRawFont in keyDrawsLayoutLetter, so the same
        // outline comes out as the same pixels in both families. NoFontMerging stops a missing
        // glyph from being borrowed from another font, which could make a comparison pass.
        font.setPixelSize(40);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::NoFontMerging);
        return font;
    }

private slots:
    void loadsUnderItsFamily_data();
    void loadsUnderItsFamily();
    void keyDrawsLayoutLetter_data();
    void keyDrawsLayoutLetter();
    void removeTakesFontAway();
};

void TestLayoutFonts::loadsUnderItsFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("English (US)") << "ORVE1";
    QTest::newRow("Russian 1") << "ORVR1";
    QTest::newRow("Russian 2") << "ORVR2";
}

void TestLayoutFonts::loadsUnderItsFamily()
{
    QFETCH(QString, family);
    QVERIFY2(QFileInfo::exists(fontPath(family)), qPrintable(fontPath(family)));
    // The family must be absent before loading; otherwise the lookups below could find an
    // installed font instead of this file.
    QVERIFY(!QFontDatabase::families().contains(family));

    const int id = QFontDatabase::addApplicationFont(fontPath(family));
    QVERIFY(id != -1);
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});
    QVERIFY(QFontDatabase::families().contains(family));
    // The family is resolved while the font is loaded but compared only after removal, because a
    // failing QCOMPARE returns from the test at once and would skip the removal.
    const QString resolved = QFontInfo(QFont(family, 8)).family();
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    QCOMPARE(resolved, family);
}

void TestLayoutFonts::keyDrawsLayoutLetter_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("letter");
    QTest::newRow("ORVE1 keeps q") << "ORVE1"
                                   << "q"
                                   << "q";
    QTest::newRow("ORVE1 keeps W") << "ORVE1"
                                   << "W"
                                   << "W";
    QTest::newRow("ORVE1 keeps ;") << "ORVE1"
                                   << ";"
                                   << ";";
    // ORVR1 and ORVR2 put Cyrillic letters on different ASCII keys (f gives different letters in
    // each), while keys outside a layout, such as the digit 7, keep their own glyph.
    QTest::newRow("ORVR1 a") << "ORVR1"
                             << "a" << QString::fromUtf8("а");
    QTest::newRow("ORVR1 b") << "ORVR1"
                             << "b" << QString::fromUtf8("б");
    QTest::newRow("ORVR1 d") << "ORVR1"
                             << "d" << QString::fromUtf8("д");
    QTest::newRow("ORVR1 f") << "ORVR1"
                             << "f" << QString::fromUtf8("ф");
    QTest::newRow("ORVR1 G") << "ORVR1"
                             << "G" << QString::fromUtf8("Г");
    QTest::newRow("ORVR1 q") << "ORVR1"
                             << "q" << QString::fromUtf8("я");
    QTest::newRow("ORVR1 '") << "ORVR1"
                             << "'" << QString::fromUtf8("ж");
    QTest::newRow("ORVR1 digit") << "ORVR1"
                                 << "7"
                                 << "7";
    QTest::newRow("ORVR2 Q") << "ORVR2"
                             << "Q" << QString::fromUtf8("Й");
    QTest::newRow("ORVR2 w") << "ORVR2"
                             << "w" << QString::fromUtf8("ц");
    QTest::newRow("ORVR2 e") << "ORVR2"
                             << "e" << QString::fromUtf8("у");
    QTest::newRow("ORVR2 R") << "ORVR2"
                             << "R" << QString::fromUtf8("К");
    QTest::newRow("ORVR2 t") << "ORVR2"
                             << "t" << QString::fromUtf8("е");
    QTest::newRow("ORVR2 Y") << "ORVR2"
                             << "Y" << QString::fromUtf8("Н");
    QTest::newRow("ORVR2 f") << "ORVR2"
                             << "f" << QString::fromUtf8("а");
    QTest::newRow("ORVR2 ,") << "ORVR2"
                             << "," << QString::fromUtf8("б");
    QTest::newRow("ORVR2 #") << "ORVR2"
                             << "#" << QString::fromUtf8("№");
}

void TestLayoutFonts::keyDrawsLayoutLetter()
{
    QFETCH(QString, family);
    QFETCH(QString, key);
    QFETCH(QString, letter);

    // The key's glyph is the very glyph the font gives the layout's letter.
    const QRawFont raw(fontPath(family), 40, QFont::PreferNoHinting);
    QVERIFY(raw.isValid());
    const QList<quint32> keyGlyph = raw.glyphIndexesForString(key);
    QCOMPARE(keyGlyph.size(), 1);
    // Glyph index 0 is the font's missing-glyph entry, so without this check a key that maps
    // nowhere would match any unmapped letter.
    QVERIFY(keyGlyph.first() != 0);
    QCOMPARE(keyGlyph, raw.glyphIndexesForString(letter));

    // Drawn through the family name, the key looks like the letter in DejaVu Sans.
    const int id = QFontDatabase::addApplicationFont(fontPath(family));
    QVERIFY(id != -1);
    const QImage drawn = render(pixelFont(family), key);
    const QImage expected = render(pixelFont(QStringLiteral("DejaVu Sans")), letter);
    // The order is the same as in loadsUnderItsFamily: read the family, remove the font, then
    // compare.
    const QString drawnFamily = QFontInfo(pixelFont(family)).family();
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    QCOMPARE(drawnFamily, family);
    // A render of an empty string is the baseline; without this check, two all-white images from
    // glyphs that draw nothing would compare equal.
    QVERIFY(drawn != render(QFont(), QString())); // something was drawn
    QCOMPARE(drawn, expected);
}

void TestLayoutFonts::removeTakesFontAway()
{
    const QString family = QStringLiteral("ORVR2");
    const int id = QFontDatabase::addApplicationFont(fontPath(family));
    QVERIFY(id != -1);
    QVERIFY(QFontDatabase::families().contains(family));
    QVERIFY(QFontDatabase::removeApplicationFont(id));
    QVERIFY(!QFontDatabase::families().contains(family));
    // Once the font is removed, a QFont asking for the family falls back to some other family.
    QVERIFY(QFontInfo(QFont(family, 8)).family() != family);
}

QTEST_MAIN(TestLayoutFonts)
#include "test_layoutfonts.moc"
