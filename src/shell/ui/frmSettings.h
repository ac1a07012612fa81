#pragma once

#include "grid/GridSearchParameters.h"

#include <QWidget>

class IconLabel;
class List;
class Penvara;
class QCheckBox;
class QLabel;
class QLineEdit;

// Never shown: it holds the data grid and the state that the other windows share. Its first
// use runs the spreadsheet probe.
class frmSettings : public QWidget
{
    Q_OBJECT

public:
    explicit frmSettings(Penvara &app);
    ~frmSettings() override;

    List *List1 = nullptr;
    // The Argon2id hash of the user's password (settings row 1), empty when none is set.
    QLabel *CURRENTPASSWORD = nullptr;
    IconLabel *ImageOnlineSelected = nullptr;
    IconLabel *ImageOnlineNotSelected = nullptr;
    QLineEdit *txttoFind = nullptr;
    QCheckBox *ExactMatch = nullptr;
    QLabel *lblFindFromColumn = nullptr;
    QLabel *lblFindToColumn = nullptr;
    QLabel *ActiveColumn = nullptr;
    // Shows the spreadsheet flag as "RADI" or "NERADI"; nothing reads the caption.
    QLabel *lblEXCELSTATUS = nullptr;

    // Whether the probe found an application that opens .xlsx workbooks; the export refuses
    // while it is false.
    bool spreadsheetAvailable() const { return m_spreadsheetAvailable; }
    void setSpreadsheetAvailable(bool available);

    // Removes the three layout fonts.
    void GASIFONT();

    // The search controls as the grid reads them; set the controls, then call FindText.
    GridSearchParameters &searchParameters() { return m_search; }
    // Shows in the column labels what the last FindText left in the parameters.
    void syncSearchLabels();

private:
    void Form_Load();

    GridSearchParameters m_search;
    bool m_spreadsheetAvailable = false;
};
