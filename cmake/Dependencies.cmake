# Imported targets for the Debian packages Nightwire builds against.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
# The test and benchmark frameworks are needed only when their builds are on.
if(NW_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(NW_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# SQLite is linked from its archive when the system has one (Debian's libsqlite3-dev does): the
# shared library costs about 1,600 symbol look-ups by the dynamic loader at every start.
find_library(NW_SQLITE3_ARCHIVE NAMES libsqlite3.a)
add_library(nw_sqlite3 INTERFACE)
if(NW_SQLITE3_ARCHIVE)
    target_include_directories(nw_sqlite3 SYSTEM INTERFACE ${SQLite3_INCLUDE_DIRS})
    target_link_libraries(nw_sqlite3 INTERFACE ${NW_SQLITE3_ARCHIVE} m ${CMAKE_DL_LIBS}
                          Threads::Threads)
else()
    target_link_libraries(nw_sqlite3 INTERFACE SQLite::SQLite3)
endif()

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(nw_recast_headers INTERFACE)
target_include_directories(nw_recast_headers SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
add_library(nw_recast INTERFACE)
target_link_libraries(nw_recast INTERFACE nw_recast_headers ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(nw_stb INTERFACE)
target_include_directories(nw_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
