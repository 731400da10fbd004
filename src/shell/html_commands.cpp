#include "shell/html_commands.h"

#include "base/errors.h"
#include "base/interaction.h"
#include "base/texts.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/opened_documents.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/values.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "pools/pool_pages.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "shell/main_commands.h"
#include "shell/main_window.h"

#include <functional>
#include <vector>

namespace valdore {

namespace {

void partie_a_venir() { information(texte("partie_pas_encore_disponible")); }

// The page writers of web publishing are there; the user is told when they are not.
bool pages_disponibles() {
  if (services_web().pages_html_disponibles()) return true;
  partie_a_venir();
  return false;
}

// A page writer: makes the page at the path, gives its title and, in the web mode, its text.
using Ecrivain = std::function<bool(const std::string& chemin, bool web, std::string& titre,
                                    std::string& texte)>;

// A file of the HTML menu: to the auxiliary folder and opened (documents to the printer), or
// to the file chosen (documents to files).
void fichier_html(const std::string& nom, const std::string& titre_dialogue,
                  const Ecrivain& ecrire) {
  if (!pages_disponibles()) return;
  const bool imprimante = documents_vers_imprimante();
  std::string chemin;
  if (imprimante) {
    const std::string aux = dossiers_competition().auxiliaire;
    if (aux.empty() || aux == "a_calculer" || !creer_repertoire_avertir(aux)) return;
    chemin = joindre_chemin(aux, nom + ".htm");
  } else {
    chemin = choisir_fichier_enregistrement(titre_dialogue, std::string(), nom, "htm");
    if (!confirmer_ecrasement(chemin)) return;
  }
  std::string titre, texte;
  if (!ecrire(chemin, false, titre, texte) || !fichier_existe(chemin)) {
    attention(texte_maj("erreur") + " : " + chemin);
    return;
  }
  if (imprimante) {
    noter_document_ecrit(chemin);
    ouvrir_document(chemin);
  }
}

// A page written into the web files folder in the web mode, recorded under its number and
// handed to the publisher.
bool publier_page(const std::string& dossier, const std::string& fichier, int numero,
                  const std::string& titre_defaut, const Ecrivain& ecrire) {
  ServicesWeb& w = services_web();
  const std::string chemin = joindre_chemin(dossier, fichier);
  std::string titre, texte;
  if (!ecrire(chemin, true, titre, texte)) return false;
  if (!texte.empty() && !ecrire_fichier_dit(chemin, texte)) return false;
  if (!fichier_existe(chemin)) return false;
  w.enregistrer_page_publiee(fichier, numero, titre.empty() ? titre_defaut : titre);
  w.publier_fichiers({chemin});
  return true;
}

Ecrivain liste(Symbole* classe) {
  return [classe](const std::string& chemin, bool web, std::string& titre, std::string& texte) {
    return services_web().liste_en_html(classe, chemin, web, titre, texte);
  };
}

Ecrivain clas_gene(int premier_rang) {
  return
      [premier_rang](const std::string& chemin, bool web, std::string& titre, std::string& texte) {
        return services_web().classement_general_en_html(chemin, premier_rang, web, titre, texte);
      };
}

// The formula's description under the competition's one-line title.
Ecrivain formule() {
  return [](const std::string& chemin, bool web, std::string& titre, std::string& texte) {
    std::vector<std::string> lignes;
    Alo* l = services_poules().texte_formule();
    for (Alo* p = l; consp(p); p = cdr(p))
      lignes.push_back(car(p) ? AloToTexte(car(p)) : std::string());
    liberer(l);
    titre = texte_maj("formule");
    // The one-line title, which is left empty when it would only repeat the short title.
    Alo* c = competition_courante();
    std::string h1 = titre_ligne_competition(c, 1000);
    if (h1.empty()) h1 = get_prop_texte(c, StrToSym("titre_reduit"));
    return services_web().entete_html(true, chemin, h1, texte, web, lignes,
                                      texte_maj("formu_compe"));
  };
}

// A publishing command of the web menu: the page writers and FTP or HTTP publishing needed;
// the navigation menu of the published pages rebuilt after.
void commande_publication(const std::function<void()>& publier) {
  if (!pages_disponibles() || !verifier_envoi_web_actif()) return;
  publier();
  services_web().publier_menu_html();
}

bool& clas_gene_en_cours() {
  static bool en_cours = false;
  return en_cours;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Files of the HTML menu

void fichier_html_liste(Symbole* classe) {
  if (!classe) return;
  fichier_html(texte_atome(classe), texte("fichier_HTML") + ", " + libelle_classe(classe, "2"),
               liste(classe));
}

void fichier_html_clas_gene(int premier_rang) {
  fichier_html("ClasGeneral", texte("fichier_HTML") + ", " + texte("clas_gene"),
               clas_gene(premier_rang));
}

void MenuClassGenHtmlDecaleClick() {
  if (!pages_disponibles()) return;
  Chaine rang(texte("rang"));
  int premier = 1;
  bool ok = false;
  lire_entier(message("premier_doit_etre", &rang), premier, ok);
  if (!ok) return;
  fichier_html_clas_gene(premier < 1 ? 1 : premier);
}

void fichier_html_formule() {
  fichier_html("Formule", texte("fichier_HTML") + ", " + texte("Formule"), formule());
}

// ---------------------------------------------------------------------------------------
// Publishing

bool publier_liste_html(Symbole* classe, int numero, const std::string& cle_titre,
                        const std::string& fichier) {
  ServicesWeb& w = services_web();
  const std::string dossier = w.repertoire_web();
  if (!classe || dossier.empty() || w.trop_de_fichiers_en_attente(texte(cle_titre))) return false;
  return publier_page(dossier, fichier, numero, texte(cle_titre), liste(classe));
}

namespace {
bool publier_tireurs() {
  return publier_liste_html(StrToSym("tireur"), 2, "PublierlesTireurs", "tireurs.htm");
}
bool publier_equipes() {
  return publier_liste_html(StrToSym("equipe"), 3, "PublierlesEquipes", "equipes.htm");
}
}  // namespace

void publier_competiteurs(bool avec_formule) {
  if (est_individuelle())
    publier_tireurs();
  else
    publier_equipes();
  if (avec_formule) publier_formule();
}

bool publier_formule() {
  ServicesWeb& w = services_web();
  const std::string dossier = w.repertoire_web();
  if (dossier.empty() || w.trop_de_fichiers_en_attente(texte_maj("formule"))) return false;
  return publier_page(dossier, "formule.htm", 8, texte_maj("formule"), formule());
}

bool publier_clas_gene() {
  ServicesWeb& w = services_web();
  if (clas_gene_en_cours()) return false;
  const std::string dossier = w.repertoire_web();
  if (dossier.empty() || !(w.ftp_actif() || w.HTTPhtmlEnvoi_actif())) return false;
  if (w.trop_de_fichiers_en_attente(texte_maj("clas_gene"))) return false;
  // The running mark is cleared on every way out.
  struct EnCours {
    EnCours() { clas_gene_en_cours() = true; }
    ~EnCours() { clas_gene_en_cours() = false; }
  };
  bool publie = false;
  {
    EnCours marque;
    try {
      publie = publier_page(dossier, "clasfinal.htm", 3000, texte_maj("clas_gene"), clas_gene(1));
    } catch (const std::exception& e) {
      noter_exception_avalee(std::string("publier_clas_gene: ") + e.what());
    }
    if (Alo* c = competition_courante()) put_prop(c, nullptr, StrToSym("ModifWeb_clasfin"));
  }
  w.publier_menu_html();
  marquer_modifiee();
  return publie;
}

// ---------------------------------------------------------------------------------------
// The menus

void installer_commandes_html(TFicheAppli& f) {
  auto sur = [&f](const char* nom, std::function<void()> action) {
    if (ElementMenu* e = f.element_menu(nom)) e->sur_clic = std::move(action);
  };
  sur("HTMLTireurs1", [] { fichier_html_liste(StrToSym("tireur")); });
  sur("HTMLEquipes1", [] { fichier_html_liste(StrToSym("equipe")); });
  sur("HTMLClasGene1", [] { fichier_html_clas_gene(1); });
  sur("HTMLClasGeneDecale1", [] { MenuClassGenHtmlDecaleClick(); });
  sur("HTMLFormule1", [] { fichier_html_formule(); });
  // The fencers' page for an individual event only, the teams' for a team event only.
  sur("FairelesTireursWeb1", [] {
    commande_publication([] {
      if (est_individuelle()) publier_tireurs();
    });
  });
  sur("PublierEquipes1", [] {
    commande_publication([] {
      if (!est_individuelle()) publier_equipes();
    });
  });
  sur("FairelaFormuleWeb1", [] { commande_publication([] { publier_formule(); }); });
  // The general ranking computed again, then published (which rebuilds the navigation menu).
  sur("FaireleclassementgnralWeb1", [] {
    if (!pages_disponibles() || !verifier_envoi_web_actif()) return;
    services_tableaux().calculer_clas_gene(false);
    publier_clas_gene();
  });
}

}  // namespace valdore
