/*
 * Checks the known folders against the running process itself: its home folder and its own
 * executable, so no fixed path is assumed.
 */
#include "platform/shell/KnownFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(KnownFolders, DocumentsFolderLiesInTheHomeFolder)
{
    const QString documents = shell::DocumentsFolder();
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_TRUE(documents.startsWith(QDir::homePath())) << documents.toStdString();
}

TEST(KnownFolders, ProgramFolderHoldsTheRunningProgram)
{
    // The file name comes from the running test program, so the check holds whatever that is
    // called.
    EXPECT_TRUE(QDir(shell::ProgramFolder()).exists(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}
