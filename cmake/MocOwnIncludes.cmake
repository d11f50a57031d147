# moc follows every #include it can find. Given a widget library's include path it reads the
# whole of Qt and of the standard library again for each class it is run on (1.5 s a header),
# which was most of a build whose objects all came from the compiler cache. It needs only the
# macros of the program's own headers: Qt's keywords it knows itself, and a class that needs a
# Qt type whole includes that type's header, which the compiler then checks. So moc runs
# through a wrapper that passes on only the include folders inside this checkout.

get_target_property(tavrel_real_moc Qt6::moc LOCATION)
set(tavrel_moc_wrapper ${CMAKE_BINARY_DIR}/moc-own-includes)
file(CONFIGURE OUTPUT ${tavrel_moc_wrapper} @ONLY CONTENT [=[#!/bin/sh
# Written by the configure step: runs moc with only the include folders of the checkout.
n=$#
while [ "$n" -gt 0 ]; do
  arg=$1
  shift
  n=$((n - 1))
  case $arg in
    -I@PROJECT_SOURCE_DIR@ | -I@PROJECT_SOURCE_DIR@/* | -I@CMAKE_BINARY_DIR@ | -I@CMAKE_BINARY_DIR@/*) set -- "$@" "$arg" ;;
    -I*) ;;
    *) set -- "$@" "$arg" ;;
  esac
done
exec "@tavrel_real_moc@" "$@"
]=])
file(CHMOD ${tavrel_moc_wrapper} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set_property(TARGET Qt6::moc PROPERTY IMPORTED_LOCATION ${tavrel_moc_wrapper})
get_target_property(tavrel_moc_configs Qt6::moc IMPORTED_CONFIGURATIONS)
foreach(config IN LISTS tavrel_moc_configs)
  set_property(TARGET Qt6::moc PROPERTY IMPORTED_LOCATION_${config} ${tavrel_moc_wrapper})
endforeach()
