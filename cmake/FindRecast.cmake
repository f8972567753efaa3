# Recast, Detour and DetourCrowd from librecast-dev, which ships neither a CMake
# package nor a pkg-config file. Defines Recast::Recast, Recast::Detour and
# Recast::DetourCrowd. Poly refs stay 32-bit: never define DT_POLYREF64.
find_path(Recast_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
foreach(lib Recast Detour DetourCrowd)
  find_library(Recast_${lib}_LIBRARY ${lib})
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR Recast_Recast_LIBRARY
                                  Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY)

if(Recast_FOUND)
  foreach(lib Recast Detour DetourCrowd)
    if(NOT TARGET Recast::${lib})
      add_library(Recast::${lib} UNKNOWN IMPORTED)
      set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION "${Recast_${lib}_LIBRARY}"
                                                      INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)
endif()
