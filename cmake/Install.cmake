# Installs the headers, the libraries, a CMake package (find_package(zo)) and pkg-config files.
include(CMakePackageConfigHelpers)

set(ZO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zo)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zo ${PROJECT_BINARY_DIR}/include/zo
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT zo_development)

install(TARGETS zo_rtl zo_gdiplus zo_backend zo_vcl zo_components EXPORT zoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT zoTargets NAMESPACE zo:: DESTINATION ${ZO_CMAKE_DIR})

if(TARGET zo_sdl)
  install(TARGETS zo_sdl EXPORT zoSdlTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT zoSdlTargets NAMESPACE zo:: DESTINATION ${ZO_CMAKE_DIR})
endif()

# A static library leaves its Cairo, Pango and SDL2 dependencies to the host's link.
get_target_property(zo_rtl_type zo_rtl TYPE)
if(zo_rtl_type STREQUAL "STATIC_LIBRARY")
  set(ZO_STATIC TRUE)
else()
  set(ZO_STATIC FALSE)
endif()
if(TARGET zo_sdl AND TARGET PkgConfig::X11)
  set(ZO_SDL_HAS_X11 TRUE)
else()
  set(ZO_SDL_HAS_X11 FALSE)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zoConfig.cmake INSTALL_DESTINATION ${ZO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zoConfig.cmake ${PROJECT_BINARY_DIR}/zoConfigVersion.cmake
        DESTINATION ${ZO_CMAKE_DIR})

# pkg-config: zo for the headless libraries, zo-sdl for the real window.
set(ZO_PC_LIBS "-lzo_components -lzo_vcl -lzo_gdiplus -lzo_backend -lzo_rtl")
if(ZO_STATIC)
  set(ZO_PC_REQUIRES_PRIVATE "cairo pangocairo pixman-1")
  set(ZO_SDL_PC_REQUIRES_PRIVATE "sdl2")
  if(ZO_SDL_HAS_X11)
    string(APPEND ZO_SDL_PC_REQUIRES_PRIVATE " x11")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zo.pc.in ${PROJECT_BINARY_DIR}/zo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(TARGET zo_sdl)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zo-sdl.pc.in ${PROJECT_BINARY_DIR}/zo-sdl.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/zo-sdl.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zo)
