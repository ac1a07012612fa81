/*
 * Builds a program in a freshly reset test home, then saves its first-run data grid as the data
 * file, so tests start from a saved state. breakSaves replaces the data file's folder with a plain
 * file, and allowSaves puts the folder back. The destructor allows saves again before tearing the
 * program down.
 */
#include "support/RecordsProgram.h"

#include "grid/List.h"
#include "shell/AppFolders.h"
#include "shell/DataGridLayout.h"
#include "shell/ProgramFolder.h"
#include "app/PenvaraProgram.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

RecordsProgram::RecordsProgram()
{
    testhome::fresh();
    // The prompter and clock members are already constructed by now, since members are initialised
    // before the body runs.
    m_app = std::make_unique<PenvaraProgram>(&prompter, [](int) {});
    AppFolders::CreateAppFolders();
    DataGridLayout::firstRunSetup(dataGrid());
    dataGrid().ClearUndoRedo();
    // As after a start-up load: the grid knows its file and that it is kept protected.
    if (!dataGrid().SaveFileAs(ProgramFolder::dataFile(), false))
        qFatal("the data file could not be written");
    dataGrid().iIsEncrypted = true;
    save();
}

RecordsProgram::~RecordsProgram()
{
    // Puts the folder back before the program is destroyed.
    allowSaves();
    m_app.reset();
}

List &RecordsProgram::dataGrid()
{
    return m_app->dataGrid();
}

void RecordsProgram::save()
{
    if (!dataGrid().SaveFile(ProgramFolder::dataFile(), true)) qFatal("the data file could not be written");
}

bool RecordsProgram::loadDataFile(List &grid)
{
    return grid.OpenFile(ProgramFolder::dataFile()) == ListLoadResult::Loaded;
}

const List &RecordsProgram::loadedDataFile()
{
    // Created once and reused, so references from earlier calls see each reload.
    if (!m_loaded) m_loaded = std::make_unique<List>();
    if (!loadDataFile(*m_loaded)) qFatal("the data file did not load");
    return *m_loaded;
}

void RecordsProgram::breakSaves()
{
    // The data file's folder turns into a file: nothing can be written below it.
    const QString folder = QFileInfo(ProgramFolder::dataFile()).absolutePath();
    // Deletes the folder with everything in it, data file included; a file of the same name then
    // takes its place.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    blocker.open(QIODevice::WriteOnly);
}

void RecordsProgram::allowSaves()
{
    const QString folder = QFileInfo(ProgramFolder::dataFile()).absolutePath();
    // Acts only when breakSaves left a file here. The folder comes back empty, so the data file
    // has to be saved again before it can be loaded.
    if (QFileInfo(folder).isFile()) {
        QFile::remove(folder);
        QDir().mkpath(folder);
    }
}
