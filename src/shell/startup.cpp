#include "shell/startup.h"

#include "base/character_sets.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "build_paths.h"
#include "competition/action_history.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "dictionary/data_dictionary.h"
#include "documents/composite_document.h"
#include "documents/display_scripts.h"
#include "documents/document_engine.h"
#include "documents/documents.h"
#include "documents/header_lines.h"
#include "documents/windows/composite_window.h"
#include "documents/windows/document_window.h"
#include "documents/windows/header_editor.h"
#include "entities/competition_storage.h"
#include "entities/document_versions.h"
#include "entities/entity_services.h"
#include "entities/entity_table.h"
#include "entities/entry_statistics.h"
#include "entities/windows/entity_windows.h"
#include "entities/windows/table_window.h"
#include "lang/interpreter.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/values.h"
#include "network/chat.h"
#include "network/competition_data.h"
#include "network/network_services.h"
#include "network/station_messages.h"
#include "network/windows/apparatus_simulator_window.h"
#include "network/windows/chat_window.h"
#include "network/windows/config_window.h"
#include "network/windows/loading_window.h"
#include "network/windows/offers_window.h"
#include "network/windows/reception_window.h"
#include "network/windows/send_mode_window.h"
#include "photo_show/windows/photo_window.h"
#include "platform/os.h"
#include "platform/random_source.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "pools/barrage.h"
#include "pools/formula.h"
#include "pools/pool_creation.h"
#include "pools/pool_documents.h"
#include "pools/pool_services_layer.h"
#include "pools/round_closing.h"
#include "pools/windows/barrage_form.h"
#include "pools/windows/formula_window.h"
#include "pools/windows/pool_bout_choice.h"
#include "pools/windows/pool_document_options.h"
#include "pools/windows/pool_entry_grid.h"
#include "pools/windows/pool_modification_window.h"
#include "pools/windows/pools_window.h"
#include "referees_pistes/referees_pistes_services.h"
#include "referees_pistes/windows/assignment_window.h"
#include "referees_pistes/windows/piste_window.h"
#include "services/document_services.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/referee_services.h"
#include "services/table_services.h"
#include "services/web_services.h"
#include "shell/auxiliary_reload.h"
#include "shell/course_commands.h"
#include "shell/engine_hooks.h"
#include "shell/entry_commands.h"
#include "shell/export_commands.h"
#include "shell/html_commands.h"
#include "shell/main_commands.h"
#include "shell/main_window.h"
#include "shell/new_competition.h"
#include "shell/pool_commands.h"
#include "shell/team_commands.h"
#include "shell/web_open.h"
#include "tables/constitution.h"
#include "tables/general_ranking.h"
#include "tables/table_document_models.h"
#include "tables/table_documents.h"
#include "tables/table_hooks.h"
#include "tables/table_services.h"
#include "tables/windows/extraction_window.h"
#include "tables/windows/match_entry_window.h"
#include "tables/windows/order_sheet_window.h"
#include "tables/windows/table_document_options.h"
#include "tables/windows/tables_window.h"
#include "tables/windows/team_entry_window.h"
#include "tables/windows/who_starts_window.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"
#include "web/broadcast.h"
#include "web/publication_services.h"
#include "web/windows/about_box.h"
#include "web/windows/ftp_window.h"
#include "web/windows/oris_window.h"
#include "web/windows/publication_window.h"
#include "web/windows/update_window.h"

#include <map>
#include <unistd.h>

namespace valdore {

namespace {

void installer_ouvreurs_scripts() {
  enregistrer_ouvreur_document("list", [](Alo* m) {
    TFicheEntites* t = fiche_table(StrToSym("tireur"));
    if (!t) return false;
    document_si_diaporama(*t, m);
    return true;
  });
  enregistrer_ouvreur_document("time_piste", [](Alo* m) {
    document_heures_pistes(m);
    return true;
  });
  enregistrer_ouvreur_document("poule", [](Alo* m) {
    document_poules_modele(m);
    return true;
  });
  enregistrer_ouvreur_document("poule_ranking",
                               [](Alo* m) { return document_classement_poules(m); });
  enregistrer_ouvreur_document("tableau", [](Alo* m) {
    document_tableau(m);
    return true;
  });
  enregistrer_ouvreur_document("tableau_ranking", [](Alo* m) {
    document_classement_tableaux(m);
    return true;
  });
  enregistrer_ouvreur_document("general_ranking", [](Alo* m) {
    document_clas_si_besoin(m);
    return true;
  });
}

}  // namespace

// The parts of the composite document, each produced by the subsystem that owns its data.
void installer_parties_document_global() {
  ActionsDocumentGlobal a;
  auto liste = [](Alo* classe, Alo* modele) {
    if (TFicheEntites* t = fiche_table(classe)) preparer_document_table(*t, modele);
  };
  a.affiliation = [liste](int choix, Alo* modele) {
    liste(StrToSym(choix == 0 ? "nation" : choix == 1 ? "ligue" : "club"), modele);
  };
  a.entites = [liste](Alo* modele) { liste(table_competiteurs(), modele); };
  a.statistiques = [] { statistiques_engages(); };
  a.formule = [] {
    if (Tficheformule* f = fiche_formule()) f->document1Click();
  };
  a.poules = [](Alo* modele) { document_poules(modele); };
  a.classement_poules = [](Alo* modele) { document_classement_poules(modele); };
  a.tableaux = [](Alo* modele) { document_plusieurs_tableaux(modele); };
  a.classement_general = [](Alo* modele) { document_clas_gene(modele); };
  a.arbitres = [] { services_arbitres().document_activite_arbitres(0); };
  installer_actions_document_global(std::move(a));
}

namespace {

bool inscriptible(const std::string& dossier) {
  return dossier_existe(dossier) && ::access(chemin_systeme(dossier).c_str(), W_OK) == 0;
}

void completer(DossiersAppli& d, bool commondata) {
  d.ressources2 = joindre_chemin(d.base, "Ressources2");
  d.ressources1 = joindre_chemin(d.application, "Ressources1");
  d.competitions = joindre_chemin(d.application, commondata ? "CommonData" : "Competitions");
  d.cache_photos = joindre_chemin(d.ressources1, "cacheDiapoPhotos");
  d.bannieres = joindre_chemin(d.ressources1, "Bannieres");
  d.drapeaux = joindre_chemin(d.ressources1, "Drapeaux");
  if (d.logs.empty()) d.logs = joindre_chemin(d.application, "Logs");
}

}  // namespace

bool trouver_dossiers(const std::string& exe, DossiersAppli& d, bool commondata) {
  d.executable = exe;
  d.base = dossier_existe(joindre_chemin(exe, "Ressources2")) ? exe : dossier_de(exe);
  const std::string parent = dossier_de(d.base);
  d.application =
      dossier_existe(joindre_chemin(parent, "Ressources1")) ? parent : dossier_de(parent);
  completer(d, commondata);
  return dossier_existe(d.ressources2) && dossier_existe(d.ressources1);
}

DossiersAppli dossiers_par_defaut() {
  DossiersAppli d;
  if (!trouver_dossiers(dossier_executable(), d) || !inscriptible(d.ressources1)) {
    // Not an installation laid out beside the program (a build tree, a read-only system
    // folder): the shipped resources of the build and the user's own folder.
    if (!dossier_existe(d.ressources2)) d.base = VALDORE_RESOURCES_DIR;
    d.application = dossier_configuration();
    d.logs.clear();
    completer(d, false);
  }
  // New competitions go to this competitions folder, never beside the resources (which may
  // be the source tree).
  fixer_dossier_competitions(d.competitions);
  return d;
}

std::string fichier_textes_demarrage(const DossiersAppli& dossiers) {
  const std::string textes = joindre_chemin(dossiers.ressources2, "Textes");
  for (const std::string& stocke : {lire_langues_opt(), option_texte("textes_valdore")}) {
    const std::string nomme = fichier_textes_local(stocke, textes);
    if (nomme.empty()) continue;
    const std::string trouve = trouver_fichier(nomme);
    if (!trouve.empty()) return trouve;
  }
  return joindre_chemin(textes, "textes_fra.txt");
}

void installer_services_programme() {
  // Questions put by the layers below the windows are shown in the program's dialog window.
  installer_interaction_fenetre();
  // Error reports go to the web layer, which sends them in the background.
  installer_rapport_erreur([](const std::string& texte) { services_web().poster_erreur(texte); });
  // Read errors name the competition's files by their description.
  installer_fichiers_competition();
  // The entity tables' lookups, league codes, sorting, entry forms and merges.
  installer_services_entites();
  // The emergency backup and the saving into a new folder write the competition from memory.
  installer_ecriture_en_memoire(ecrire_competition_dans);
  // Developer traces copied to the help window when the copy is switched on.
  installer_sortie_aide([](const std::string& ligne) { ajouter_texte_aide(ligne); });
  // Every document of the competition opens in the document engine and its window.
  installer_documents();
  // The formula and the tables engine answer the layers below through their services.
  installer_services_pools();
  installer_services_tableaux_moteur();
  installer_poules_saisie();
  // The pistes, the piste windows and the timetable answer the pools and tables windows.
  installer_services_arbitres_pistes();
  // The station's UDP endpoint, the station messages and the Cyrano link of the pistes.
  installer_reseau_programme();
  // Web publishing: the connection to the web service, the page queue and the publication of
  // pages, over the HTML page writers (lists, rankings, simple pages); the shell's own pages
  // and the competition's web folder reach it through its hooks.
  installer_services_publication_web();
  // The publication window: the web commands of the menus open it.
  installer_fenetre_http();
  {
    CrochetsPublication& h = crochets_publication();
    h.publier_competiteurs = [](bool avec_formule) { publier_competiteurs(avec_formule); };
    h.publier_formule = [] { return publier_formule(); };
    h.publier_clas_gene = [] { return publier_clas_gene(); };
    h.repertoire_web = [] {
      if (repertoire_competition().empty()) return std::string();
      const std::string d = joindre_chemin(repertoire_competition(), "Web");
      return creer_dossier(d) || dossier_existe(d) ? d : std::string();
    };
  }
  // Ties at a cut are settled in the barrage dialog.
  installer_barrages();
  installer_fiche_barrage();
  // What the pools and tables engine asks of the layers above it: the competition's
  // folders, the rankings store and the barrage at a table's cut, the progress of the
  // tables, the bout store's live records, the state file of the auxiliary stations.
  installer_crochets_tableaux(&crochets_tableaux_programme());
  installer_pistes_programme();
  installer_classements_programme();
  installer_deroulement_programme();
  installer_saisie_programme();
  installer_reception_programme();
  installer_changement_cours_programme();
  installer_composition_programme();
  installer_sources_etat();
  installer_tableaux_pour_formule();
  // The tables' entity and reserve searches and their multi-selection through the dialogs.
  installer_fenetres_entites();
  // The reminder of exceptional exits reads the competitors' table and shows the abandon
  // statistics.
  installer_statistiques_sorties();
  services_sorties_except().montrer_statistiques_abandons = [] { statsabandon1Click(); };
  // The pools documents' team sheets of team pools and time-and-piste records of the tables.
  installer_documents_tableaux();
  // The web service's requests go over the HTTP transport, unless a transport of its own was
  // installed already.
  if (!transport_web().get_direct)
    transport_web().get_direct = [](const std::string& adresse) {
      return get_direct_http(adresse, delai_lecture_web_s(Reglages::utilisateur()));
    };
  // What closing a round of pools sets off in the layers above the pools.
  SuitesCloture suites;
  suites.constitution_en_cours = [] {
    return composition_poules_en_cours() || constitution_en_cours();
  };
  suites.classement_general = [] { calculer_clas_gene(false); };
  suites.publier_poules = [](int tour) { services_poules().html_poules_et_publier(tour, true); };
  suites.afficher_premiere_poule = [] { services_poules().poules_actualiser(); };
  suites.etat_web = [] { services_web().publier_etat_compe(); };
  suites.reinitialiser_pistes = [] { crochets_tableaux().reinitialiser_pistes(); };
  // Whether pistes are still connected when the competition ends (the pistes' services).
  suites.pistes_connectees = [] { return services_arbitres().nb_pistes_connectees() > 0; };
  suites.document_global_en_cours = [] { return services_documents().document_global_en_cours(); };
  suites.lire_version_document = [](const std::string& genre, Alo* objet, int& version,
                                    double& date) {
    const VersionDocument v = lire_version_document(genre, objet);
    version = v.numero;
    date = v.date;
  };
  suites.gerer_version_document = [](const std::string& genre, Alo* objet, const std::string& nom,
                                     const std::string& sous_titre, const std::string& titre) {
    return gerer_version_document(genre, objet, nom, sous_titre, titre);
  };
  installer_suites_cloture(std::move(suites));
  // A competition created from the web service keeps its identifier in the main window, as
  // one opened from the web does.
  services_creation().retenir_id_web = [](const std::string& identifiant) {
    if (TFicheAppli* f = fiche_appli()) f->id_web = identifiant;
  };
}

ResultatDemarrage demarrer_programme(bool mode_diapo, const DossiersAppli& dossiers) {
  ResultatDemarrage r;
  try {
    installer_services_programme();
    init_atomes();
    init_primitives();
    init_symboles();
    // The publishing queues of the web layer.
    services_web().init_files_envoi();
    // Also tells the memory file and the logs which station this is and whether a
    // competition is open.
    fixer_modes_application(mode_diapo, false, false);
    installer_test_codage();

    creer_dossier(dossiers.ressources1);
    // What an interrupted write of the options left behind.
    supprimer_temporaires_abandonnes(dossiers.ressources1);
    r.trouve = dossier_existe(dossiers.ressources2) && dossier_existe(dossiers.ressources1);
    creer_dossier(dossiers.logs);
    fixer_dossier_logs(dossiers.logs);
    fixer_repertoire_base(dossiers.base);
    // New competitions go to the application's competitions folder.
    fixer_dossier_competitions(dossiers.competitions);
    fixer_dossier_options(dossiers.ressources1);
    // The context files of the table windows are looked for in both resource folders.
    fixer_dossiers_ressources(dossiers.ressources1, dossiers.ressources2);

    // The texts before anything can be shown; then the options, which may name another file.
    std::string textes = fichier_textes_demarrage(dossiers);
    bool charges =
        charger_fichier_textes(table_principale(), textes, false, SorteTextes::principale);
    if (!charges) {
      const std::string francais =
          joindre_chemin(joindre_chemin(dossiers.ressources2, "Textes"), "textes_fra.txt");
      if (francais != textes)
        charges =
            charger_fichier_textes(table_principale(), francais, false, SorteTextes::principale);
      if (charges) textes = francais;
    }
    r.options = charger_options();
    if (lire_langues_opt().empty() && !option_texte("textes_valdore").empty()) {
      const std::string nomme = fichier_textes_demarrage(dossiers);
      if (nomme != textes &&
          charger_fichier_textes(table_principale(), nomme, false, SorteTextes::principale)) {
        textes = nomme;
        charges = true;
      }
    }
    if (!charges) {
      erreur_console("ERROR: cannot read the texts file " + textes);
      std::string code, fichier;
      if (choisir_langue(joindre_chemin(dossiers.ressources2, "Textes"), false,
                         SorteTextes::principale, code, fichier)) {
        fixer_option_texte("Langue", code);
        fixer_option_texte("textes_valdore", fichier);
        textes = joindre_chemin(joindre_chemin(dossiers.ressources2, "Textes"), fichier);
        charges = true;
      }
    }
    r.fichier_textes = charges ? textes : std::string();
    definir_classe_texte();
    enregistrer_options();
    ecrire_langues_opt();
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR during initialization : ") + e.what());
  } catch (...) {
    erreur_console("ERROR during initialization : unknown error");
  }
  return r;
}

// ---- the windows of the run ----

// ---- initAppli ----

void preparer_fenetres() {
  services_poules().saisie_poules_init_lettres();
  services_documents().init_fenetre_documents();
  // The placeholder of a missing entity in documents and grids.
  Symbole* nobody = StrToSym("nobody");
  Alo* o = val_symbole(nobody);
  if (!est_objet(o)) {
    o = creer_objet();
    rendre_permanent(o);
    setqq(nobody, o);
  }
  put_prop(o, IntToEnt(-1), StrToSym("cle"));
  put_prop(o, StrToChaine("---"), StrToSym("nom"));
  put_prop(o, StrToChaine("00000000000"), StrToSym("licence_fie"));
  put_prop(o, StrToChaine("---------"), StrToSym("NomPrenom"));
  put_prop(o, StrToChaine("---"), StrToSym("nation1"));
}

void installer_enregistreurs(EnregistreursMinuterie& e) {
  // The competition folder's own pieces; the formula, pools, rankings and tables are the
  // main window's (their subsystems' services).
  if (!e.competition) e.competition = [] { return sauver_fichier_principal(); };
  if (!e.tables) e.tables = [] { return enregistrer_tables(); };
  if (!e.ensemble)
    e.ensemble = [](const std::function<bool()>& etapes) {
      return enregistrer_en_un_ensemble(etapes);
    };
  if (!e.supprimer_claspou_prov)
    e.supprimer_claspou_prov = [] {
      if (effacement_classement_provisoire_du()) effacer_fichiers_classement_provisoire();
    };
  if (!e.supprimer_clastab_prov)
    e.supprimer_clastab_prov = [] {
      if (!effacement_clastab_prov_demande()) return;
      // A file that could not be removed is tried again at the next timed save.
      effacement_clastab_prov_demande() = !services_tableaux().effacer_clastab_prov();
    };
  if (!e.sauvegarder_maintenant)
    e.sauvegarder_maintenant = [](const std::string& tag) { return sauvegarder_maintenant(tag); };
  if (!e.sauvegarder_memoire)
    e.sauvegarder_memoire = [](const std::string& tag) { return sauvegarder(tag, false); };
}

void installer_commandes(TFicheAppli& fiche) {
  // The competition folder's commands (opening, creating, saving, closing) install
  // themselves here when they are built; the pools phase's commands go to the competition
  // menu.
  installer_commandes_poules(fiche);
  // Results typed on screen: the pool entry grid, a pool bout, the match entry window.
  installer_commandes_saisie(fiche);
  // Who starts and the low relay ranks of team events.
  installer_commandes_equipes(fiche);
  // Redoing a round or a table, going back, the simulated filling, modifying the pools.
  installer_commandes_deroulement(fiche);
  // The exports of the File menu: competition XML, rank lists, television, timing, the
  // extraction of a base and the nations ranking.
  installer_commandes_export(fiche);
  // The settings, encodings, folders, official-rules, documents, HTML, web, network and
  // developer commands of the main window's menus.
  installer_commandes_principales(fiche);
}

namespace {

// The reception window of a main computer, the sending-mode dialog of an auxiliary, and the
// offer of the results an auxiliary could not deliver when it last closed the competition.
void installer_fenetres_resultats(ServicesReseauStation& reseau) {
  // The windows are made at their first use: the first screen does not wait for them.
  preparer_fenetre_reception_programme([](TFicheReception& reception) {
    reception.phase_tableaux = [] {
      Alo* phase = nullptr;
      Alo* etape = nullptr;
      int tour = 0;
      etat_formule(phase, etape, tour);
      return phase == sym("tableaux");
    };
    // Its texts, in the language of the moment.
    reception.init_textes_reception();
  });
  reseau.montrer_fenetre_reception = [] { fenetre_reception_programme().montrer_reception(); };
  // A window not made yet takes its texts when it is made.
  reseau.textes_reception = [] {
    if (TFicheReception* f = fenetre_reception_si_faite()) f->init_textes_reception();
  };
  reseau.compteurs_reception = [] {
    TFicheReception* f = fenetre_reception_si_faite();
    if (f && f->visible()) f->maj_compteurs_udp();
  };
  static TFicheModeEnvoi mode_envoi;
  fenetre_mode_envoi() = [] { mode_envoi.choisir(); };
  // The chat: the "CHAT" buttons of the piste table and of the reception window, and every
  // message received, show it.
  reseau.montrer_fenetre_chat = [] { fenetre_chat_programme().montrer(); };
  montrer_chat() = [](const std::string& texte, bool recu) {
    fenetre_chat_programme().afficher_message_chat(texte, recu);
  };
  fermeture_mode_envoi() = [] { mode_envoi.abandonner(); };
  avant_plan_mode_envoi() = [] {
    if (mode_envoi.visible()) mode_envoi.amener_devant();
  };
  // Once an auxiliary has loaded the competition, the results it could not deliver when
  // it last closed it are offered again.
  ClientDonnees& client = reseau.client_donnees();
  client.chargement_termine = [fin = client.chargement_termine] {
    if (fin) fin();
    try {
      recuperer_matchs_sans_ak();
    } catch (...) {
      noter_exception_avalee("recuperer_matchs_sans_ak");
    }
  };
}

// The configuration window of the station's network identity, from the main window's
// "Configuration": a port changed there shows in the main window's banner, and an auxiliary
// reaches its sending-mode dialog from it.
void installer_fenetre_configuration(ServicesReseauStation& reseau, TFicheAppli& fiche) {
  preparer_fenetre_configuration_programme([&fiche](TFicheConfig& config) {
    config.rafraichir_bandeau = [&fiche] {
      fiche.port_udp = services_reseau().port_udp();
      fiche.maj_badeau();
    };
    config.montrer_mode_envoi = [] {
      if (fenetre_mode_envoi()) fenetre_mode_envoi()();
    };
  });
  reseau.montrer_fenetre_configuration = [] {
    fenetre_configuration_programme().montrer_configuration();
  };
}

namespace {

// The broadcast client's hooks: the competition open (by its web identifier, else its network
// one), closed and opened from the web service as the main window does it, the channel's model
// fetched and shown by the documents, the program's end, and the main window's captions.
void brancher_diffusion(TFicheAppli& fiche) {
  ClientDiffusion::Crochets& c = client_diffusion().crochets;
  c.compe_ouverte = [&fiche] {
    if (!competition_ouverte()) return std::string();
    return fiche.id_web.empty() ? id_reseau_courant() : fiche.id_web;
  };
  c.fermer_compe = [] { return fermer_compe(false, false, false); };
  c.ouvrir_compe = [&fiche](const std::string& id) { fiche.ouvrir_compe_internet(id); };
  c.montrer_modele = [](const std::string& modele) {
    services_documents().charger_modele_web_et_appliquer(modele, true);
  };
  c.quitter = [&fiche] { fiche.Quitter1Click(); };
  c.rafraichir_legendes = [&fiche] { fiche.init_captions(); };
  c.activer_visibilite = [] { services_web().fixer_gestion_visibilite(true); };
  // The remote control's placement: the slide show shown takes it when it changed.
  services_publication_web().outils_photos_fermes = [&fiche] {
    if (fiche.photos_visibles()) fiche.fiche_photos().appliquer_placement_recu();
  };
  // The placement applied last: the slide show's, or the document window's while it shows.
  services_publication_web().placement_applique = [&fiche] {
    if (fiche.photos_visibles()) return fiche.fiche_photos().placement_applique();
    const Tfiche_imp* f = fenetre_documents();
    return f && f->visible() ? f->placement_applique() : std::string();
  };
}

}  // namespace

// What a station shows over its main window and answers the display selector with: the
// minimise and restore of a display station, the loading and offers windows of an auxiliary
// or display station, the results windows, and the main window's tabs moved by the data
// received from the main computer.
void installer_fenetres_station(TFicheAppli& fiche) {
  // A display station obeys the display selector's minimise and restore on its main window.
  contexte_station().minimiser = [&fiche] { fiche.minimiser(true); };
  contexte_station().restaurer = [&fiche] { fiche.minimiser(false); };
  // The loading window of an auxiliary or display station, over the main window; the
  // display selector learns whether the main window is minimised.
  // Both windows are made when first shown: the first screen does not wait for them.
  {
    ServicesReseauStation& reseau = services_station_programme();
    brancher_fenetre_chargement(
        reseau.client_donnees(),
        []() -> TFicheUDPdata& {
          static TFicheUDPdata chargement;
          return chargement;
        },
        [&fiche] { return std::pair<int, int>(fiche.gauche_fenetres(), fiche.haut_fenetres()); });
    reseau.decouverte().minimise = [&fiche] { return fiche.minimisee(); };
    // What the station shows, for the selector's list: the document window's type.
    reseau.decouverte().document_visible = [&fiche] {
      if (fiche.photos_visibles()) return std::string("Photos");
      Tfiche_imp* f = fenetre_documents();
      return f && f->visible() ? f->moteur().typedoc : std::string();
    };
    reseau.montrer_offres = [&reseau] {
      static TFicheChoixCompeUDP offres(reseau.decouverte());
      offres.choisir();
    };
    installer_fenetres_resultats(reseau);
    installer_fenetre_configuration(reseau, fiche);
    // The apparatus simulator of each piste, behind the piste windows' "Simulation" and the
    // piste table's simulation on all pistes.
    installer_simulateurs_pistes();
  }
  brancher_diffusion(fiche);
  // The data received from the main computer moves the main window's tabs: the pools or
  // tables tab opened as the phase starts, the tab shown refreshed.
  {
    PortAffichageDonnees a;
    a.onglet_affiche = [&fiche] { return fiche.donnee_courante(); };
    a.montrer_onglet = [&fiche](const std::string& donnee) {
      if (Onglet* o = fiche.onglet(donnee)) {
        fiche.marquer_onglet(*o, true);
        fiche.clic_onglet(*o);
      }
    };
    a.rafraichir_accueil = [&fiche] { fiche.page_accueil().afficher_accueil(); };
    a.activer_onglet = [&fiche](const std::string& donnee) {
      if (Onglet* o = fiche.onglet(donnee); o && !TFicheAppli::onglet_montre(*o))
        fiche.marquer_onglet(*o, true);
    };
    installer_affichage_donnees_recues(std::move(a));
  }
}

}  // namespace

void init_appli(TFicheAppli& fiche, const DossiersAppli& d, const ResultatDemarrage& demarrage) {
  try {
    fiche.consoles().cacher();
    // Placement on the first monitor.
    const TailleEcran e = taille_ecran();
    if (fiche.gauche() >= 0 && fiche.gauche() < e.largeur && fiche.haut() >= 0 &&
        fiche.haut() < e.hauteur)
      fiche.fixer_limites(20, 20, std::min(1200, e.largeur - 60), std::min(720, e.hauteur - 60));
    if (!demarrage.trouve) {
      attention(
          "L'application est mal install\xE9"
          "e ou dans un mauvais r\xE9pertoire\r\rThe application is not correctly "
          "installed or in an unsuitable directory");
      fiche.arret_en_cours = true;
      fiche.fermer();
      return;
    }
    fiche.dossier_executable_ = d.executable;
    for (const std::string* dossier : {&d.competitions, &d.drapeaux}) {
      if (!creer_dossier(*dossier)) {
        Chaine argument(*dossier);
        attention(message("rep_pas_cree", &argument));
      }
    }
    creer_dossier(d.bannieres);
    creer_dossier(d.cache_photos);
    fiche.dossier_cache_photos = d.cache_photos;
    fiche.fixer_position(0, 0);
    fiche.minuterie().regler_vitesse_timer(vitesse_timer_option());
    fiche.minuterie().periode_svg = periode_svg_option();
    fiche.page_accueil().dossier_competitions = d.competitions;
    etat_menus_fermeture(true, false);
    fiche.dossier_ressources1 = d.ressources1;
    const std::string dev = joindre_chemin(d.ressources2, "mode_dev.txt");
    if (fichier_existe(dev)) {
      fixer_mode_developpement(true);
      console("Development mode because of the file " + dev);
      fiche.Dvpt1->fixer_visible(true);
      dvpt("default_encoding_symbole:=" + codage_courant());
    }
    if (!recuperation_memoire()) console("ATTENTION : PAS DE RECUPERATION MEMOIRE (pour tester)");
    fiche.port_udp = services_reseau().ouvrir_port_udp();
    installer_fenetres_station(fiche);
    installer_commandes(fiche);
    // The formula window of the run, reached by the pools services through its seam.
    installer_fenetre_formule();
    // The order sheet of team matches, opened by the tables and pools through their seam.
    installer_fenetre_ordre_rencontre();
    // The match entry window, the pool entry grid and the choice of a pool bout.
    installer_fenetre_saisie_match();
    installer_fenetre_saisie_poule();
    installer_choix_match_poule_fenetre();
    // The detailed entry of a team match, relay by relay, and the who-starts dialog.
    installer_fenetre_saisie_rencontre();
    installer_fenetre_qui_commence();
    // The tables window behind the window entries of the tables services (tables tab, refresh).
    installer_fenetre_tableaux();
    // The extraction of a new entity base from a ranking (File menu).
    installer_fenetre_extraction();
    // The manual modification of the pools of the round being fenced.
    installer_fenetre_modification_poules();
    // The pools window, docked in the pools page, and what it asks of the main window.
    installer_fenetre_poules_programme(fiche);
    // Closing the secondary windows (a competition closed, the official-rules mode switched):
    // the pools and tables windows are docked in their tabs, so the home tab is shown instead.
    installer_fermeture_fenetres_secondaires([] {
      // The pools board forgets the closed competition's pools (the next one starts empty).
      services_poules().poules_vider_listes_affichage();
      TFicheAppli* f = fiche_appli();
      if (f && (f->donnee_courante() == "poules" || f->donnee_courante() == "tableaux"))
        f->aller_a_la_table("accueil", true);
    });
    // The document window of the run; flags are drawn from the application's flags folder.
    installer_fenetre_documents();
    // The documents a display script shows, each opened by the subsystem that builds its data.
    installer_ouvreurs_scripts();
    // The composite document: its window, the list-options and match-sheet dialogs, and the
    // owners that produce each of its parts.
    installer_fenetre_document_global();
    installer_parties_document_global();
    // The option dialogs of the pools and tables documents, with the header preview and editor.
    installer_dialogues_documents_poules_fenetres();
    installer_dialogues_documents_tableaux_fenetres();
    installer_entete_dialogues_poules(
        {dessiner_entete, [](Alo* m) { editeur_entete().editer_entete(m); }});
    // The live window of each piste and the piste-and-time window, behind their seams.
    installer_fenetres_pistes();
    // The referee assignment window, opened by the referees subsystem through its seam.
    installer_fenetre_affectation_arbitres();
    // The FTP, ORIS and about windows of web publishing; the update of the program's files
    // from the update site, its texts loaded again into the main window's captions.
    installer_fenetre_ftp();
    // A change of the ORIS output moves its menu items and the pools and tables windows' ORIS
    // buttons at once.
    installer_fenetre_oris([] {
      maj_menu_envoi_auto();
      fiche_poules_fenetre().suivre_oris();
      fenetre_tableaux().suivre_oris();
    });
    installer_fenetre_a_propos();
    installer_mise_a_jour({d.base, d.executable, d.ressources1, d.ressources2}, [&fiche] {
      fiche.init_captions();
      fiche.aller_a_la_table("accueil", true);
    });
    fixer_dossier_drapeaux(d.drapeaux);
    fiche.init_captions();
    preparer_fenetres();
    SourceHasard::commune().semer(static_cast<uint64_t>(horloge().millisecondes()) ^
                                  static_cast<uint64_t>(horloge().maintenant().en_millisecondes()));
    // The latest program version, asked in the background (nothing without its address).
    fiche.lancer_info_maj();
    // Through the main window in use, which may be gone when an error comes at the end.
    installer_erreur_niveau_haut(
        [] { return fiche_appli() ? fiche_appli()->ligne_etat(true) : std::string(); });
    contexte_logs().ligne_etat = [] {
      return fiche_appli() ? fiche_appli()->ligne_etat(false) : std::string();
    };
    installer_rechargements_auxiliaire([] { return repertoire_competition(); });
    installer_enregistreurs(fiche.minuterie().enregistreurs);
    fiche.maj_onglets();
    fiche.minuterie().demarrer();
    services_reseau().init_textes_reception();
  } catch (const std::exception& e) {
    console(std::string("ERROR during initialization : ") + e.what());
  } catch (...) {
    console("ERROR during initialization : unknown error");
  }
}

}  // namespace valdore
