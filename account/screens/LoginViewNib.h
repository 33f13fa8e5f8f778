#pragma once

// Registers the login screen's interface file "LoginViewController".
void registerLoginViewNib();
