#include "web/publication_services.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "documents/display_scripts.h"
#include "lang/objects.h"
#include "platform/os.h"

#include <utility>

namespace valdore {

ServicesPublicationWeb::ServicesPublicationWeb() : pages_(connexion_web(), file_) {
  file_.journal = [](const std::string& l) { connexion_web().journal_http().ajouter(l); };
  file_.connecte = [] { return connexion_web().etat().connecte.load(); };
  file_.texte_cle = [](const std::string& k) { return texte(k); };
  ConnexionWeb& c = connexion_web();
  ClientDiffusion::Crochets& d = client_diffusion().crochets;
  d.adresse_service = [] { return connexion_web().url_service_web(); };
  d.empreinte = [](const std::string& m) { return digest_mot_de_passe(m, cle_digest()); };
  d.nom_ordinateur = [] { return nom_ordinateur(); };
  d.poste_affichage = [] { return mode_diapo(); };
  // The display models of the broadcast system the station is connected to, fetched as the
  // broadcast requests are.
  SourceModelesWeb& m = source_modeles_web();
  m.get = [](const std::string& a) {
    const auto& g = client_diffusion().crochets.get;
    return g ? g(a) : std::string();
  };
  m.adresse_service = [] { return connexion_web().url_service_web(); };
  m.systeme = [] { return client_diffusion().systeme(); };
  m.codage = [] { return std::string("iso-8859-1"); };
  c.vider_files = [this] { file_.vider(); };
  c.publier_index_redirection = [this] { pages_.publier_index_redirection(); };
  pages_.activer_html = [] {
    if (Alo* comp = competition_courante()) put_prop(comp, sym_vrai(), StrToSym("HTTPhtmlEnvoi"));
    connexion_web().etat().interrupteur_html = true;
    marquer_modifiee();
  };
}

void ServicesPublicationWeb::montrer_fiche_http(bool permis) {
  if (permis && montrer_fenetre) montrer_fenetre();
}

void ServicesPublicationWeb::montrer_fiche_ftp() {
  information(texte("partie_pas_encore_disponible"));
}
void ServicesPublicationWeb::montrer_fiche_oris() {
  information(texte("partie_pas_encore_disponible"));
}
void ServicesPublicationWeb::montrer_a_propos(bool ouvert_par_utilisateur) {
  if (ouvert_par_utilisateur) information(texte("partie_pas_encore_disponible"));
}

void ServicesPublicationWeb::journaliser_temps_reponse() {
  information(texte("partie_pas_encore_disponible"));
}

void ServicesPublicationWeb::competition_fermee() {
  if (fermer_fenetre) fermer_fenetre();
  connexion().deconnecter();
  oublier_pages_publiees();
}

std::string ServicesPublicationWeb::repertoire_web() {
  const CrochetsPublication& h = crochets_publication();
  return h.repertoire_web ? h.repertoire_web() : std::string();
}

void ServicesPublicationWeb::publier_fichiers(const std::vector<std::string>& chemins) {
  if (connexion().HTTPhtmlEnvoi_actif()) pages_.publier_chemins(chemins);
}

bool ServicesPublicationWeb::trop_de_fichiers_en_attente(const std::string& quoi) {
  if (!connexion().HTTPhtmlEnvoi_actif()) return true;
  const size_t n = file_.nombre();
  if (n < FileEnvoiHttp::LIMITE_FICHIERS) return false;
  connexion().journal_http().ajouter("### " + quoi + " : " + texte("refaire_demande") + " " +
                                     std::to_string(n));
  return true;
}

void ServicesPublicationWeb::copier_journaux() {
  std::vector<std::string> fichiers, brivo;
  copier_journal(connexion().journal_http(), fichiers);
  copier_journal(connexion().journal_brivo(), brivo);
  if (memos && (!fichiers.empty() || !brivo.empty())) memos(fichiers, brivo);
}

ServicesPublicationWeb& services_publication_web() {
  static ServicesPublicationWeb s;
  return s;
}

void installer_services_publication_web() { installer_services_web(&services_publication_web()); }

}  // namespace valdore
