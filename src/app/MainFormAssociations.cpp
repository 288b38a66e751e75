// The main window's file associations: the start-up test and the Options dialog's forced rewrite.
#include "FileAssociations.h"
#include "MainForm.h"

void TfrmEditor::AssociateFileTypes(bool Forced) { ::AssociateFileTypes(uRegistryData, Forced); }
