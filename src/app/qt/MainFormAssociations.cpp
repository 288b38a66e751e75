// The main window's file associations: the start-up test and the Options dialog's forced rewrite.
#include "MainForm.h"
#include "app/FileAssociations.h"

void TfrmEditor::AssociateFileTypes(bool Forced) { ::AssociateFileTypes(uRegistryData, Forced); }
