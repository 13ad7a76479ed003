# Writes the large inputs of the hostile help file into OUT, rather than keeping
# megabytes in the repository: a topic past the size budget of a page (TOPIC_LINES
# lines of 60 bytes; by default about 1 MiB, four times the budget) and a contents
# file whose first entry has a name of NAME_BYTES bytes (by default 1 MiB). It also
# copies in the topics within the size budget that once cost the viewer's layout
# from seconds to two minutes, kept in tests/regression/topic-inputs: 2,200 small
# tables inside seven more, 10,900 nested quotes, a word of 120,000 characters,
# spans of 100,000 and a row of 21,800 cells.
if(NOT DEFINED TOPIC_LINES)
  set(TOPIC_LINES 17500)
endif()
if(NOT DEFINED NAME_BYTES)
  set(NAME_BYTES 1048576)
endif()
string(REPEAT "<p>One line of an over-long topic, repeated to fill it.</p>\n" ${TOPIC_LINES} lines)
file(WRITE ${OUT}/large.html
  "<html>\n<head><title>Large</title></head>\n<body>\n<h1>Large topic</h1>\n${lines}<p>End of large</p>\n</body>\n</html>\n")
string(REPEAT "N" ${NAME_BYTES} name)
file(WRITE ${OUT}/toc.hhc "<html><body>\n<ul>\n"
  "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"${name}\"><param name=\"Local\" value=\"nested.html\"></object>\n"
  "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Images\"><param name=\"Local\" value=\"images.html\"></object>\n"
  "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Large\"><param name=\"Local\" value=\"large.html\"></object>\n"
  "</ul>\n</body></html>\n")

# The topics that cost the layout most are regression inputs, kept once there.
foreach(topic small-tables blockquotes long-word spans wide-row)
  file(COPY ${CMAKE_CURRENT_LIST_DIR}/../../regression/topic-inputs/${topic}.html DESTINATION ${OUT})
endforeach()
