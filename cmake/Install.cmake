# Installs the headers, the libraries, a CMake package (find_package(zo)) and pkg-config files.
include(CMakePackageConfigHelpers)

set(ZO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zo)

# The adapters' headers only with their libraries.
set(ZO_HEADER_EXCLUDES "")
if(NOT TARGET zo_qt)
  list(APPEND ZO_HEADER_EXCLUDES PATTERN qt EXCLUDE)
endif()
if(NOT TARGET zo_sdl)
  list(APPEND ZO_HEADER_EXCLUDES PATTERN sdl EXCLUDE)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zo ${PROJECT_BINARY_DIR}/include/zo
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT zo_development ${ZO_HEADER_EXCLUDES})

# A shared library's file is the runtime's; its link name, a static library and the rest are for
# development.
set(ZO_LIBRARY_DESTINATIONS
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT zo_development
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT zo_runtime NAMELINK_COMPONENT zo_development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT zo_runtime)
install(TARGETS zo_rtl zo_gdiplus zo_backend zo_vcl zo_components EXPORT zoTargets ${ZO_LIBRARY_DESTINATIONS})
install(EXPORT zoTargets NAMESPACE zo:: DESTINATION ${ZO_CMAKE_DIR} COMPONENT zo_development)

if(TARGET zo_sdl)
  install(TARGETS zo_sdl EXPORT zoSdlTargets ${ZO_LIBRARY_DESTINATIONS})
  install(EXPORT zoSdlTargets NAMESPACE zo:: DESTINATION ${ZO_CMAKE_DIR} COMPONENT zo_development)
endif()
if(TARGET zo_qt)
  install(TARGETS zo_qt EXPORT zoQtTargets ${ZO_LIBRARY_DESTINATIONS})
  install(EXPORT zoQtTargets NAMESPACE zo:: DESTINATION ${ZO_CMAKE_DIR} COMPONENT zo_development)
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
        DESTINATION ${ZO_CMAKE_DIR} COMPONENT zo_development)

# pkg-config: zo for the headless libraries, zo-sdl for the SDL2 window and host, zo-qt for the Qt
# widget. The prefix is found from
# where the file lies, so an installed tree can be moved; LIBDIR may be several levels deep
# (lib/x86_64-linux-gnu).
function(zo_pc_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ZO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  set(ZO_PC_PREFIX "\${pcfiledir}")
  string(REPLACE "/" ";" zo_pc_levels "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  foreach(level IN LISTS zo_pc_levels)
    if(NOT level STREQUAL "" AND NOT level STREQUAL ".")
      string(APPEND ZO_PC_PREFIX "/..")
    endif()
  endforeach()
endif()
zo_pc_dir(ZO_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
zo_pc_dir(ZO_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
set(ZO_PC_LIBS "-lzo_components -lzo_vcl -lzo_gdiplus -lzo_backend -lzo_rtl")
if(ZO_STATIC)
  set(ZO_PC_REQUIRES_PRIVATE "cairo pangocairo pixman-1")
  set(ZO_SDL_PC_REQUIRES_PRIVATE "sdl2")
  if(ZO_SDL_HAS_X11)
    string(APPEND ZO_SDL_PC_REQUIRES_PRIVATE " x11")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zo.pc.in ${PROJECT_BINARY_DIR}/zo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT zo_development)
foreach(adapter sdl qt)
  if(TARGET zo_${adapter})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/zo-${adapter}.pc.in ${PROJECT_BINARY_DIR}/zo-${adapter}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/zo-${adapter}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
            COMPONENT zo_development)
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zo COMPONENT zo_development)
