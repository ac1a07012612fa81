#pragma once

#include "shell/ui/ChromeWindow.h"

// The transactions window: records incomes and expenses against the user's entries.
class frmTransactions : public ChromeWindow
{
    Q_OBJECT

public:
    explicit frmTransactions(Penvara &app);

    QString helpTopic() const override;
};
