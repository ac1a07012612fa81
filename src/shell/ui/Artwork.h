#pragma once

#include <QIcon>

class QPainter;
class QRectF;

// The program's own pictures, drawn as vectors so that they stay crisp at any scale.
class Artwork
{
public:
    enum class Picture
    {
        Help,
        Password,
        Setup,
        Transactions,
        Reports,
        Backup,
        OnlineNotSelected,
        OnlineSelected,
        Wait,
        DeleteTransaction,
    };

    // One shared icon per picture, so that comparing cache keys tells which picture is shown.
    static QIcon icon(Picture picture);
    static void paint(QPainter &painter, const QRectF &rect, Picture picture);

    // The windows' shared background picture over the cyan background colour.
    static void paintBackground(QPainter &painter, const QRectF &rect);
    // The icon strip's stretched picture.
    static void paintMenuFrame(QPainter &painter, const QRectF &rect);
};
