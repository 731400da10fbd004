/*
 * Ranks nations from the XML result files of one folder and saves the ranking as a web page with a
 * text copy beside it. Loading a folder fills fichiers_ and dossier_, which the ranking and the
 * save dialog then use. The title lines are recomputed from their current text whenever the type,
 * the method, the number of fencers or the loaded files change. They are kept in a titles file in
 * the same folder, written at closing and read back at the next load.
 */
#include "tables/windows/nations_window.h"

#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/folder_helpers.h"
#include "platform/os.h"

namespace valdore {

TFicheClasNat::TFicheClasNat() : Fiche("TFicheClasNat") {
  fixer_legende("Classement des nations");
  fixer_limites(20, 20, 900, 640);
  Label1.fixer_legende("Classement des nations sur une comp\xE9tition ou plusieurs");
  Label2.fixer_legende(
      "Mettre les fichiers XML de r\xE9sultat des comp\xE9titions dans un r\xE9pertoire");
  Label3.fixer_legende("Saisir ou modifier les titres ci-dessous pour le fichier HTML");
  Label4.fixer_legende("Nombre de tireurs pris en compte");
  Label1.fixer_position(10, 8);
  Label2.fixer_position(10, 28);
  Label3.fixer_position(10, 48);
  MemoEntete.fixer_limites(10, 68, 560, 110);
  MemoEntete.fixer_lignes({"World Fencing Championship 2019 - Budapest",
                           "Nations Ranking According To FIE Points",
                           "Temporary ranking after 2 competitions"});
  RadioGroupType.fixer_limites(580, 68, 300, 60);
  RadioGroupType.ajouter_element("Classement des Nations (points FIE ou ranks)");
  RadioGroupType.ajouter_element(
      "Classement des Nations (m\xE9"
      "dailles)");
  RadioGroupType.fixer_indice(0);
  RadioMethode.fixer_limites(580, 134, 300, 70);
  RadioMethode.fixer_legende("Methode");
  RadioMethode.ajouter_element("Somme des rangs, le premier est celui qui a le minimum");
  RadioMethode.ajouter_element("Utilisation des points FIE, le premier est celui qui a le maximum");
  RadioMethode.fixer_indice(1);
  Label4.fixer_position(580, 212);
  Edit1.fixer_limites(800, 210, 40, 20);
  Edit1.fixer_saisie("4");
  Button2.fixer_limites(10, 188, 120, 25);
  Button2.fixer_legende("Charger");
  Button1.fixer_limites(140, 188, 160, 25);
  Button1.fixer_legende("Faire le classement");
  Memo1.fixer_limites(10, 240, 870, 380);
  Memo1.fixer_lecture_seule(true);
  for (Controle* c :
       std::initializer_list<Controle*>{&Label1, &Label2, &Label3, &MemoEntete, &RadioGroupType,
                                        &RadioMethode, &Label4, &Edit1, &Button2, &Button1, &Memo1})
    ajouter(*c);
  // The handlers are connected after the initial values are set, so filling the controls above
  // does not trigger a refresh of the titles.
  Button2.sur_clic = [this] { Button2Click(); };
  Button1.sur_clic = [this] { Button1Click(); };
  RadioGroupType.sur_clic = [this] { RadioGroupTypeClick(); };
  RadioMethode.sur_clic = [this] { RadioMethodeClick(); };
  Edit1.sur_modification = [this] { Edit1Change(); };
  sur_fermeture = [this] { FormClose(); };
}

void TFicheClasNat::ouvrir() {
  // The titles stay hidden until a folder with at least one result file has been loaded.
  MemoEntete.fixer_visible(false);
  montrer();
}

// The medal type takes precedence over RadioMethode, which keeps its index while hidden: with type
// 1 and method 1 the answer is medailles, with type 0 and method 1 it is points.
MethodeNations TFicheClasNat::methode() const {
  if (RadioGroupType.indice() == 1) return MethodeNations::medailles;
  return RadioMethode.indice() == 1 ? MethodeNations::points : MethodeNations::rangs;
}

// Gives the number as typed, without a range check; Button1Click applies the limits.
int TFicheClasNat::nombre_tireurs() const { return EntToInt(StrToEnt(Edit1.saisie())); }

// Works on the lines now in the memo, so the operator's own edits are the input of the new titles.
void TFicheClasNat::rafraichir_titres() {
  MemoEntete.fixer_lignes(titres_classement_nations(
      MemoEntete.lignes(), methode(), nombre_tireurs(), static_cast<int>(fichiers_.size())));
}

// The file picked only designates its folder: all the result files found there are loaded.
// Cancelling keeps the folder loaded before.
void TFicheClasNat::Button2Click() {
  const std::string racine = dossier_competitions();
  const std::string sous = chemin_dans(racine, "Clasmt-Nations");
  const std::string choisi =
      choisir_fichier("S\xE9lection d'un des fichiers XML de r\xE9sultat de comp\xE9tition",
                      dossier_existe(sous) ? sous : racine, "*.xml");
  if (choisi.empty()) return;
  charger_dossier(repertoire_de(choisi));
}

void TFicheClasNat::charger_dossier(const std::string& dossier) {
  dossier_ = dossier;
  fichiers_ = fichiers_resultats(dossier);
  information(std::to_string(fichiers_.size()) +
              " comp\xE9tition(s) charg\xE9"
              "e(s)");
  if (!fichiers_.empty()) MemoEntete.fixer_visible(true);
  std::vector<std::string> titres;
  // Saved titles replace the lines before the refresh, which then brings them in step with the
  // current method, number and file count. When the file cannot be read or is empty, the lines
  // already in the memo are kept.
  if (lire_lignes(chemin_dans(dossier, "titresClasNations.txt"), titres) && !titres.empty())
    MemoEntete.fixer_lignes(titres);
  rafraichir_titres();
}

// The report is shown in Memo1 first, and saving comes after, so cancelling the save dialog still
// leaves the ranking on screen.
void TFicheClasNat::Button1Click() {
  Memo1.vider();
  const int n = nombre_tireurs();
  const MethodeNations m = methode();
  const ClassementNations c = classer_nations(fichiers_, m, n);
  for (const std::string& l : c.rapport) Memo1.ajouter(l);
  // The limits are 1 to 10 inclusive: with 0 or 11 the first report line is repeated as a message
  // and nothing is saved.
  if (n < 1 || n > 10) {
    information(c.rapport.empty() ? std::string() : c.rapport.front());
    return;
  }
  const std::string page = choisir_fichier_enregistrement(texte("fichier_HTML") + ", Cat\xE9gorie",
                                                          dossier_, "ClasNations", "htm");
  if (page.empty() || !confirmer_ecrasement(page)) return;
  // The text copy is written only once the page itself has been stored.
  if (!ecrire_fichier_dit(page, page_classement_nations(c, m, MemoEntete.lignes()))) return;
  // The copy takes the page's name with its extension replaced: ClasNations.htm gives
  // ClasNations.txt, and a name without a dot simply gets .txt added.
  const size_t point = page.rfind('.');
  ecrire_fichier_dit((point == std::string::npos ? page : page.substr(0, point)) + ".txt",
                     Memo1.texte());
}

void TFicheClasNat::RadioGroupTypeClick() {
  // The method has no effect on a medal ranking, so its choice is hidden for that type.
  RadioMethode.fixer_visible(RadioGroupType.indice() != 1);
  rafraichir_titres();
}

void TFicheClasNat::RadioMethodeClick() { rafraichir_titres(); }
void TFicheClasNat::Edit1Change() { rafraichir_titres(); }

void TFicheClasNat::FormClose() {
  // dossier_ is empty until a folder has been loaded, and there is then nowhere to keep the
  // titles.
  if (!dossier_.empty())
    ecrire_fichier_sur(chemin_dans(dossier_, "titresClasNations.txt"), MemoEntete.texte() + "\r\n");
  Memo1.vider();
}

}  // namespace valdore
