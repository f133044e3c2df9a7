# SPDX-License-Identifier: GPL-3.0-or-later
# Checking a walk as a whole.
target_sources(pelorin_core PRIVATE
    LinkIndexResolver.cpp LinkIndexResolver.h
    OrphanPageFinder.cpp OrphanPageFinder.h
    ReturnLinkBuilder.cpp ReturnLinkBuilder.h
    WalkChecker.cpp WalkChecker.h
    WalkMapLayout.cpp WalkMapLayout.h
    WalkFinding.cpp WalkFinding.h
    WalkFolderReader.cpp WalkFolderReader.h
    WalkReportWriter.cpp WalkReportWriter.h
)
