# The Debian package (cpack -G DEB, run by scripts/pacote). Its version is the project's, the
# one GetBuildInfo gives to --version and the status bar.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME virer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZORV")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VIR-ER: arquivos mensais do SAGRES para o TCE-PB")
set(CPACK_PACKAGE_DESCRIPTION
    "Gera os 44 arquivos mensais que os municípios da Paraíba entregam ao Tribunal de Contas do\n"
    "Estado (SAGRES), a partir da base de dados Firebird da contabilidade, com o log de erros que\n"
    "diz ao servidor o que corrigir; mantém as tabelas de relacionamento, o cadastro de licitações\n"
    "e imprime os anexos. Traz o programa (virer), a linha de comando (virer-cli), o substituto do\n"
    "Módulo Principal (virer-principal), o esquema da base, as listas de códigos do TCE e a ajuda.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Suporte ZORV <suporte@zorv.com.br>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt, the Firebird client, the C++ runtime) come from
# dpkg-shlibdeps; these are what they load or read at run time: Qt's platform plugins and its
# Brazilian Portuguese texts, the embedded Firebird engine and the reports' fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, firebird3.0-server-core, fonts-dejavu-core")
include(CPack)
