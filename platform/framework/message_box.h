#pragma once

// Shows a CP932 message in a modal box with an OK button, titled with the application's name.
int AfxMessageBox(const char* text);
