#pragma once

// Registers the welcome screen's interface file "SignInViewController".
void registerSignInViewNib();
