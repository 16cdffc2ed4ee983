// Start-up steps shared by WinMain and the tests that build the program's objects.
#pragma once

class ListCompte;
class Compte;
class Corbeille;
class Imprimer;

// Creates the seven forms in their order; the first is the main form.
void CreateForms();
// Hands the shared objects to the forms and to each other.
void WireObjects(ListCompte& listCompte, Compte& compte, Corbeille& corbeille, Imprimer& imprimer);
