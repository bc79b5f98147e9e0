# vx_reader_registry(<output file>)
# Writes the list of every format of the file-information readers, taken
# from the format enumerations of their headers (re-read whenever a header
# changes), as lines {"name", int(name), "family"}, for the programs that
# run every reader on repeated structures: a format added to a reader has
# no case there until one is written, and they fail for it.
function(vx_reader_registry out)
  set(_vx_registry "")
  foreach(_hdr QNKImageInfo.h:TImageInfoFormat:image QNKAudioInfo.h:TAudioInfoFormat:audio
               QNKVideoInfo.h:TVideoInfoFormat:video QNKDocumentInfo.h:TDocumentInfoFormat:document)
    string(REPLACE ":" ";" _parts ${_hdr})
    list(GET _parts 0 _file)
    list(GET _parts 1 _enum)
    list(GET _parts 2 _family)
    set(_path ${CMAKE_SOURCE_DIR}/lib/fileinfo/${_file})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_path})
    file(READ ${_path} _text)
    string(REGEX MATCH "enum ${_enum} {([^}]*)}" _m "${_text}")
    if(NOT _m)
      message(FATAL_ERROR "vx_reader_registry: enum ${_enum} not found in ${_file}")
    endif()
    string(REGEX REPLACE "[ \t\r\n]" "" _body "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" _members "${_body}")
    foreach(_m ${_members})
      if(_m)
        string(APPEND _vx_registry "    {\"${_m}\", int(${_m}), \"${_family}\"},\n")
      endif()
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${out} CONTENT "${_vx_registry}")
endfunction()
