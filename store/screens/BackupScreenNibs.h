#pragma once

// Registers the interface files of the backup and restore screens,
// "BackupRestoreViewCtrl", "EmailBackupViewCtrl" and "UndoRestoreViewCtrl",
// each made for an owner of that class: the first object is the screen's view,
// with the owner's outlets and actions wired. Safe to call again.
void registerBackupScreenNibs();
