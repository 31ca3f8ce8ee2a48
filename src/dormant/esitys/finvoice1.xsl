<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Kelvion ohjelmakoodista tallennettu versio 4.9.2006 -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

<!-- Tekstit alkavat -->
<!-- XSL-rivit suomeksi -->
<xsl:variable name="txtINVOICE">LASKU</xsl:variable>
<xsl:variable name="txtCREDITNOTE">HYVITYSLASKU</xsl:variable>
<xsl:variable name="txtCOPY">KOPIO</xsl:variable>
<xsl:variable name="txtSeller">Myyjä</xsl:variable>
<xsl:variable name="txtTaxCode">Y-tunnus</xsl:variable>
<xsl:variable name="txtBuyerOrganisationName">Ostaja</xsl:variable>
<xsl:variable name="txtInvoiceRecipientContact">Laskun vastaanottajan yhteystiedot</xsl:variable>
<xsl:variable name="txtInvoiceDate">Laskun päiväys</xsl:variable>
<xsl:variable name="txtInvoiceNumber">Laskun numero</xsl:variable>
<xsl:variable name="txtSellerReferenceIdentifier">Myyjän viite</xsl:variable>
<xsl:variable name="txtOrderIdentifier">Tilaus / sopimus</xsl:variable>
<xsl:variable name="txtAgreement">Sopimus</xsl:variable>
<xsl:variable name="txtBuyerPartyIdentifier">Ostajan asiakasnro</xsl:variable>
<xsl:variable name="txtEpiDateOptionDate">Laskun eräpäivä</xsl:variable>
<xsl:variable name="txtInvoiceTotalVatIncludedAmount">Laskun määrä</xsl:variable>
<xsl:variable name="txtEpiAccountID">Saajan pankkitili</xsl:variable>
<xsl:variable name="txtEpiNameAddressDetails">Maksun saajan nimi</xsl:variable>
<xsl:variable name="txtEpiRemittanceInfoIdentifier">Viitenumero</xsl:variable>
<xsl:variable name="txtPaymentStatusCode">Maksun tilanne</xsl:variable>
<xsl:variable name="txtPaymentMethodText">Maksutapa</xsl:variable>
<xsl:variable name="txtPaymentTermsFreeText">Maksuehto</xsl:variable>
<xsl:variable name="txtPaymentOverDueFineDetails">Viivästystiedot</xsl:variable>
<xsl:variable name="txtPaymentOverDueFinePercent">Viivästyskorko</xsl:variable>
<xsl:variable name="txtDeliveryParty">Toimitusosoite</xsl:variable>
<xsl:variable name="txtDeliveryDate">Toimituspäivä</xsl:variable>
<xsl:variable name="txtDeliveryPeriodDetails">Toimitusjakso</xsl:variable>
<xsl:variable name="txtDeliveryMethod">Toimitustapa</xsl:variable>
<xsl:variable name="txtDeliveryTerms">Toimitusehdot</xsl:variable>
<xsl:variable name="txtTerminalAddress">Terminaaliosoite</xsl:variable>
<xsl:variable name="txtWaybillIdentifier">Rahtikirjan viite</xsl:variable>
<xsl:variable name="txtWaybillMaker">Rahtikirjan tekijä</xsl:variable>
<xsl:variable name="txtPaymentStatusNotPaid">Maksettava</xsl:variable>
<xsl:variable name="txtPaymentStatusPartlyPaid">Osa maksettu</xsl:variable>
<xsl:variable name="txtPaymentStatusPaid">Maksettu</xsl:variable>
<xsl:variable name="txtArticleName">Tuote/palvelu</xsl:variable>
<xsl:variable name="txtRowIdentifier">Tilausviite</xsl:variable>
<xsl:variable name="txtRowIdentifierDate">Tilauspäivä</xsl:variable>
<xsl:variable name="txtArticleIdentifier">Tuotetunnus</xsl:variable>
<xsl:variable name="txtBuyerArticleIdentifier">Ostajan tuotenro</xsl:variable>
<xsl:variable name="txtRowQuotationIdentifier">Tarjousviite</xsl:variable>
<xsl:variable name="txtDeliveredQuantity">Toimitettu määrä</xsl:variable>
<xsl:variable name="txtOrderedQuantity">Tilattu määrä</xsl:variable>
<xsl:variable name="txtConfirmedQuantity">Vahvistettu määrä</xsl:variable>
<xsl:variable name="txtUnitPriceAmount">a-hinta</xsl:variable>
<xsl:variable name="txtRowDeliveryDates">Toimitus.pvm (jak)</xsl:variable>
<xsl:variable name="txtRowDeliveryIdentifier">Toimitusviite</xsl:variable>
<xsl:variable name="txtRowDiscount">Alennus</xsl:variable>
<xsl:variable name="txtVat">Alv</xsl:variable>
<xsl:variable name="txtVatAmount">Alv-määrä</xsl:variable>
<xsl:variable name="txtVatExcludedAmount">Veroton määrä</xsl:variable>
<xsl:variable name="txtRowAmount">Yhteensä</xsl:variable>
<xsl:variable name="txtINVOICETOTAL">LASKU YHTEENSÄ</xsl:variable>
<xsl:variable name="txtVatSpecification">ALV-erittely</xsl:variable>
<xsl:variable name="txtShortProposedAccountIdentifier">Tiliöintiehdotus (lyhyt)</xsl:variable>
<xsl:variable name="txtNormalProposedAccountIdentifier">Tiliöintiehdotus (norm)</xsl:variable>
<xsl:variable name="txtAccountDimension">Kustannuspaikka</xsl:variable>
<xsl:variable name="txtVirtualBankBarcode">Virtuaaliviivakoodi</xsl:variable>
<xsl:variable name="txtPartialPaymentDetails">Osamaksun tiedot</xsl:variable>
<xsl:variable name="txtPaidAmount">Maksettu määrä</xsl:variable>
<xsl:variable name="txtUnPaidAmount">Maksamaton määrä</xsl:variable>
<xsl:variable name="txtInterestPercent">Korkokanta</xsl:variable>
<xsl:variable name="txtProsessingCostsAmount">Toimitusmaksu</xsl:variable>
<xsl:variable name="txtPartialPaymentDueDate">Osamaksun eräpäivä</xsl:variable>
<xsl:variable name="txtVatIncludedAmount">Verollinen määrä</xsl:variable>
<xsl:variable name="txtPartialPaymentReferenceIdentifier">Osamaksun viitenro</xsl:variable>
<xsl:variable name="txtPhoneNumber">Puhelin</xsl:variable>
<xsl:variable name="txtFaxNumber">Fax</xsl:variable>
<xsl:variable name="txtWebaddressIdentifier">WWW-osoite</xsl:variable>
<xsl:variable name="txtEmailaddressIdentifier">Sähköposti</xsl:variable>
<xsl:variable name="txtHomeTownName">Kotipaikka</xsl:variable>
<xsl:variable name="txtEur">euroa</xsl:variable>
<xsl:variable name="txtLink">Linkki</xsl:variable>
<xsl:variable name="txtAgreementIdentifier">Sopimusviite</xsl:variable>
<xsl:variable name="txtProposedAccountIdentifier">Tiliöintiehdotus</xsl:variable>
<xsl:variable name="txtSellerBic">Pankin Bic-tunnus</xsl:variable>
<xsl:variable name="txtDeliverer">Toimittaja</xsl:variable>
<xsl:variable name="txtManufacturer">Valmistaja</xsl:variable>
<xsl:variable name="txtInvoiceRecipientAddress">Laskutusosoite</xsl:variable>
<xsl:variable name="txtCashDiscountDate">Kassa-alennuspäivä</xsl:variable>
<xsl:variable name="txtCashDiscountPercent">Kassa-alennusprosentti</xsl:variable>
<xsl:variable name="txtCashDiscountAmount">Alennuksen veroll. määrä</xsl:variable>
<xsl:variable name="txtInvoiceSender">Laskun lähettäjä</xsl:variable>
<xsl:variable name="txtOriginalInvoice">Alkuperäinen lasku</xsl:variable>
<xsl:variable name="txtPriceListIdentifier">Hinnaston viite</xsl:variable>
<xsl:variable name="txtRequestOfQuotationIdentifier">Tarjouspyynnön viite</xsl:variable>
<xsl:variable name="txtDeliveryInfo">Toimitustiedot</xsl:variable>
<!-- Tekstit loppuivat -->

<!-- Rivitaulukon sarakkeet: kunkin rivielementin esiintymat laskuriveilla ja niiden alariveilla -->
<xsl:variable name="foundArticleName" select="count(/Finvoice/InvoiceRow/ArticleName) + count(/Finvoice/InvoiceRow/ArticleInfoUrlText) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubArticleName) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubArticleInfoUrlText)"/>
<xsl:variable name="foundRowIdentifier" select="count(/Finvoice/InvoiceRow/RowIdentifier) + count(/Finvoice/InvoiceRow/RowIdentifierUrlText) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowIdentifier) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowIdentifierUrlText)"/>
<xsl:variable name="foundRowIdentifierDate" select="count(/Finvoice/InvoiceRow/RowIdentifierDate) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowIdentifierDate)"/>
<xsl:variable name="foundArticleIdentifier" select="count(/Finvoice/InvoiceRow/ArticleIdentifier) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubArticleIdentifier)"/>
<xsl:variable name="foundBuyerArticleIdentifier" select="count(/Finvoice/InvoiceRow/BuyerArticleIdentifier) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubBuyerArticleIdentifier)"/>
<xsl:variable name="foundRowQuotationIdentifier" select="count(/Finvoice/InvoiceRow/RowQuotationIdentifier) + count(/Finvoice/InvoiceRow/RowQuotationIdentifierUrlText) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowQuotationIdentifier) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowQuotationIdentifierUrlText)"/>
<xsl:variable name="foundDeliveredQuantity" select="count(/Finvoice/InvoiceRow/DeliveredQuantity) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubDeliveredQuantity)"/>
<xsl:variable name="foundOrderedQuantity" select="count(/Finvoice/InvoiceRow/OrderedQuantity) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubOrderedQuantity)"/>
<xsl:variable name="foundConfirmedQuantity" select="count(/Finvoice/InvoiceRow/ConfirmedQuantity) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubConfirmedQuantity)"/>
<xsl:variable name="foundUnitPriceAmount" select="count(/Finvoice/InvoiceRow/UnitPriceAmount) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubUnitPriceAmount)"/>
<xsl:variable name="foundRowDeliveryDates" select="count(/Finvoice/InvoiceRow/RowDeliveryDate) + count(/Finvoice/InvoiceRow/StartDate) + count(/Finvoice/InvoiceRow/EndDate) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowDeliveryDate) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubStartDate) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubEndDate)"/>
<xsl:variable name="foundRowDeliveryIdentifier" select="count(/Finvoice/InvoiceRow/RowDeliveryIdentifier) + count(/Finvoice/InvoiceRow/RowDeliveryIdentifierUrlText) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowDeliveryIdentifier) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowDeliveryIdentifierUrlText)"/>
<xsl:variable name="foundRowDiscountPercent" select="count(/Finvoice/InvoiceRow/RowDiscountPercent) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowDiscountPercent)"/>
<xsl:variable name="foundRowVatRatePercent" select="count(/Finvoice/InvoiceRow/RowVatRatePercent) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowVatRatePercent)"/>
<xsl:variable name="foundRowVatAmount" select="count(/Finvoice/InvoiceRow/RowVatAmount) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowVatAmount)"/>
<xsl:variable name="foundRowVatExcludedAmount" select="count(/Finvoice/InvoiceRow/RowVatExcludedAmount) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowVatExcludedAmount)"/>
<xsl:variable name="foundRowAmount" select="count(/Finvoice/InvoiceRow/RowAmount) + count(/Finvoice/InvoiceRow/SubInvoiceRow/SubRowAmount)"/>

<!-- Sarakkeet 1-8 naytetaan vain, kun jokin niiden elementeista esiintyy -->
<xsl:variable name="useRowCol1" select="$foundArticleName + $foundRowIdentifier + $foundRowIdentifierDate"/>
<xsl:variable name="useRowCol2" select="$foundArticleIdentifier + $foundBuyerArticleIdentifier + $foundRowQuotationIdentifier"/>
<xsl:variable name="useRowCol3" select="$foundDeliveredQuantity + $foundOrderedQuantity + $foundConfirmedQuantity"/>
<xsl:variable name="useRowCol4" select="$foundUnitPriceAmount + $foundRowDeliveryDates + $foundRowDeliveryIdentifier"/>
<xsl:variable name="useRowCol5" select="$foundRowDiscountPercent"/>
<xsl:variable name="useRowCol6" select="$foundRowVatRatePercent"/>
<xsl:variable name="useRowCol7" select="$foundRowVatAmount + $foundRowVatExcludedAmount"/>
<xsl:variable name="useRowCol8" select="$foundRowAmount"/>
<xsl:variable name="useColHdrRow1" select="$foundArticleName + $foundArticleIdentifier + $foundDeliveredQuantity + $foundUnitPriceAmount + $foundRowDiscountPercent + $foundRowVatRatePercent + $foundRowVatAmount + $foundRowAmount"/>
<xsl:variable name="useColHdrRow2" select="$foundRowIdentifier + $foundBuyerArticleIdentifier + $foundOrderedQuantity + $foundRowDeliveryDates + $foundRowVatExcludedAmount"/>
<xsl:variable name="useColHdrRow3" select="$foundRowIdentifierDate + $foundRowQuotationIdentifier + $foundConfirmedQuantity + $foundRowDeliveryIdentifier"/>

<!-- Sivu: yksi Finvoice-lasku -->
<xsl:template match="Finvoice">
  <html>
    <head>
      <title>
        <xsl:call-template name="OutputTitle">
          <xsl:with-param name="invoiceTypeText" select="InvoiceDetails/InvoiceTypeText"/>
          <xsl:with-param name="originCode" select="InvoiceDetails/OriginCode"/>
          <xsl:with-param name="originText" select="InvoiceDetails/OriginText"/>
        </xsl:call-template>
        <xsl:text> - </xsl:text>
        <xsl:value-of select="SellerPartyDetails/SellerOrganisationName[1]"/>
        <xsl:text> - </xsl:text>
        <xsl:call-template name="OutputDate">
          <xsl:with-param name="theDate" select="InvoiceDetails/InvoiceDate"/>
          <xsl:with-param name="theFormat" select="InvoiceDetails/InvoiceDate/@Format"/>
        </xsl:call-template>
      </title>
      <style type="text/css">
        body { background-color: white; color: black; }
        h2 { text-align: center; letter-spacing: 8px; z-index: 2; }
        #invoiceStyle { font-size: small; }
        #invoiceRowStyle { font-size: small; }
        #invoiceRowStyle th { font-size: small; border-top-width: 1px; border-bottom-width: 1px; padding: 1px; }
        #invoiceRowStyle td { font-size: small; padding: 1px; }
        #subRowStyle { font-size: small; font-weight: bold; background-color: rgb(243,243,243); }
        #sellerDetailsStyle { font-size: xx-small; }
        #preStyle { border-style: solid none; border-width: thin; margin: 0px; padding-top: 2px; padding-bottom: 2px; }
      </style>
    </head>
    <body>
      <!-- Otsikko -->
      <h2>
        <xsl:call-template name="OutputTitle">
          <xsl:with-param name="invoiceTypeText" select="InvoiceDetails/InvoiceTypeText"/>
          <xsl:with-param name="originCode" select="InvoiceDetails/OriginCode"/>
          <xsl:with-param name="originText" select="InvoiceDetails/OriginText"/>
        </xsl:call-template>
      </h2>

      <!-- Ylaosan taulukko: myyja ja ostaja, otsikot ja arvot -->
      <table width="100%" cellpadding="0" cellspacing="0">
        <tr id="invoiceStyle" valign="top" align="left">
          <!-- Myyja, laskun vastaanottaja ja ostaja -->
          <td width="50%">
            <xsl:value-of select="$txtSeller"/><xsl:text>:</xsl:text><br/>
            <xsl:value-of select="$txtTaxCode"/><xsl:text>: </xsl:text>
            <xsl:choose>
              <xsl:when test="string-length(SellerPartyDetails/SellerPartyIdentifierUrlText) != 0">
                <xsl:call-template name="FormatLink">
                  <xsl:with-param name="link" select="SellerPartyDetails/SellerPartyIdentifierUrlText"/>
                  <xsl:with-param name="text" select="SellerPartyDetails/SellerPartyIdentifier"/>
                </xsl:call-template>
              </xsl:when>
              <xsl:otherwise>
                <xsl:value-of select="SellerPartyDetails/SellerPartyIdentifier"/>
              </xsl:otherwise>
            </xsl:choose>
            <br/>
            <xsl:for-each select="SellerPartyDetails/SellerOrganisationName">
              <xsl:value-of select="."/><br/>
            </xsl:for-each>
            <xsl:if test="string-length(SellerContactPersonName) != 0">
              <xsl:value-of select="SellerContactPersonName"/><br/>
            </xsl:if>
            <xsl:if test="string-length(SellerCommunicationDetails/SellerEmailaddressIdentifier) != 0">
              <xsl:call-template name="FormatEmail">
                <xsl:with-param name="email" select="SellerCommunicationDetails/SellerEmailaddressIdentifier"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(SellerCommunicationDetails/SellerPhoneNumberIdentifier) != 0">
              <xsl:value-of select="SellerCommunicationDetails/SellerPhoneNumberIdentifier"/><br/>
            </xsl:if>
            <br/>
            <br/>
            <!-- Laskun vastaanottaja, kun se on annettu -->
            <xsl:if test="InvoiceRecipientPartyDetails">
              <xsl:for-each select="InvoiceRecipientPartyDetails/InvoiceRecipientOrganisationName">
                <xsl:value-of select="."/><br/>
              </xsl:for-each>
              <xsl:if test="string-length(InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientPostOfficeBoxIdentifier) != 0">
                <xsl:value-of select="InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientPostOfficeBoxIdentifier"/><br/>
              </xsl:if>
              <xsl:if test="string-length(InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientStreetName) != 0">
                <xsl:value-of select="InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientStreetName"/><br/>
              </xsl:if>
              <xsl:if test="string-length(InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientPostCodeIdentifier) != 0 or string-length(InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientTownName) != 0">
                <xsl:value-of select="InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientPostCodeIdentifier"/>
                <xsl:text> </xsl:text>
                <xsl:value-of select="InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails/InvoiceRecipientTownName"/><br/>
              </xsl:if>
              <br/>
              <br/>
            </xsl:if>
            <!-- Ostaja -->
            <xsl:value-of select="$txtBuyerOrganisationName"/><xsl:text>:</xsl:text><br/>
            <xsl:for-each select="BuyerPartyDetails/BuyerOrganisationName">
              <xsl:value-of select="."/><br/>
            </xsl:for-each>
            <xsl:if test="string-length(BuyerPartyDetails/BuyerPostalAddressDetails/BuyerPostOfficeBoxIdentifier) != 0">
              <xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerPostOfficeBoxIdentifier"/><br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerPartyDetails/BuyerPostalAddressDetails/BuyerStreetName) != 0">
              <xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerStreetName"/><br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerPartyDetails/BuyerPostalAddressDetails/BuyerPostCodeIdentifier) != 0 or string-length(BuyerPartyDetails/BuyerPostalAddressDetails/BuyerTownName) != 0">
              <xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerPostCodeIdentifier"/>
              <xsl:text> </xsl:text>
              <xsl:value-of select="BuyerPartyDetails/BuyerPostalAddressDetails/BuyerTownName"/><br/>
            </xsl:if>
            <br/>
            <xsl:if test="string-length(BuyerContactPersonName) != 0">
              <xsl:value-of select="BuyerContactPersonName"/><br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerCommunicationDetails/BuyerEmailaddressIdentifier) != 0">
              <xsl:call-template name="FormatEmail">
                <xsl:with-param name="email" select="BuyerCommunicationDetails/BuyerEmailaddressIdentifier"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerCommunicationDetails/BuyerPhoneNumberIdentifier) != 0">
              <xsl:value-of select="BuyerCommunicationDetails/BuyerPhoneNumberIdentifier"/><br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerPartyDetails/BuyerOrganisationTaxCode) != 0">
              <xsl:value-of select="BuyerPartyDetails/BuyerOrganisationTaxCode"/><br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerOrganisationUnitNumber) != 0">
              <xsl:value-of select="BuyerOrganisationUnitNumber"/><br/>
            </xsl:if>
            <!-- Laskun vastaanottajan yhteystiedot -->
            <xsl:if test="string-length(InvoiceRecipientContactPersonName) != 0 or string-length(InvoiceRecipientCommunicationDetails/InvoiceRecipientEmailaddressIdentifier) != 0 or string-length(InvoiceRecipientCommunicationDetails/InvoiceRecipientPhoneNumberIdentifier) != 0 or string-length(InvoiceRecipientPartyDetails/InvoiceRecipientPartyIdentifier) != 0 or string-length(InvoiceRecipientOrganisationUnitNumber) != 0">
              <br/>
              <xsl:value-of select="$txtInvoiceRecipientContact"/><xsl:text>:</xsl:text><br/>
              <xsl:if test="string-length(InvoiceRecipientContactPersonName) != 0">
                <xsl:value-of select="InvoiceRecipientContactPersonName"/><br/>
              </xsl:if>
              <xsl:if test="string-length(InvoiceRecipientCommunicationDetails/InvoiceRecipientEmailaddressIdentifier) != 0">
                <xsl:value-of select="InvoiceRecipientCommunicationDetails/InvoiceRecipientEmailaddressIdentifier"/><br/>
              </xsl:if>
              <xsl:if test="string-length(InvoiceRecipientCommunicationDetails/InvoiceRecipientPhoneNumberIdentifier) != 0">
                <xsl:value-of select="InvoiceRecipientCommunicationDetails/InvoiceRecipientPhoneNumberIdentifier"/><br/>
              </xsl:if>
              <xsl:if test="string-length(InvoiceRecipientPartyDetails/InvoiceRecipientPartyIdentifier) != 0">
                <xsl:value-of select="InvoiceRecipientPartyDetails/InvoiceRecipientPartyIdentifier"/><br/>
              </xsl:if>
              <xsl:if test="string-length(InvoiceRecipientOrganisationUnitNumber) != 0">
                <xsl:value-of select="InvoiceRecipientOrganisationUnitNumber"/><br/>
              </xsl:if>
            </xsl:if>
          </td>

          <!-- Laskun tietojen otsikot, rivi rivilta samassa jarjestyksessa kuin arvot -->
          <td width="20%">
            <xsl:value-of select="$txtInvoiceDate"/><xsl:text>:</xsl:text><br/>
            <xsl:value-of select="$txtInvoiceNumber"/><xsl:text>:</xsl:text><br/>
            <xsl:if test="string-length(InvoiceDetails/SellerReferenceIdentifier) != 0">
              <xsl:value-of select="$txtSellerReferenceIdentifier"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:if test="string-length(InvoiceDetails/OrderIdentifier) != 0">
              <xsl:value-of select="$txtOrderIdentifier"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:if test="string-length(InvoiceDetails/AgreementIdentifier) != 0">
              <xsl:value-of select="$txtAgreement"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerPartyDetails/BuyerPartyIdentifier) != 0">
              <xsl:value-of select="$txtBuyerPartyIdentifier"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <br/>
            <xsl:value-of select="$txtEpiDateOptionDate"/><xsl:text>:</xsl:text><br/>
            <xsl:value-of select="$txtInvoiceTotalVatIncludedAmount"/><xsl:text>:</xsl:text><br/>
            <xsl:value-of select="$txtEpiAccountID"/><xsl:text>:</xsl:text><br/>
            <xsl:if test="string-length(EpiDetails/EpiPartyDetails/EpiBfiPartyDetails/EpiBfiIdentifier) != 0">
              <xsl:value-of select="$txtSellerBic"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:if test="string-length(EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiNameAddressDetails) != 0">
              <xsl:value-of select="$txtEpiNameAddressDetails"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:value-of select="$txtEpiRemittanceInfoIdentifier"/><xsl:text>:</xsl:text><br/>
            <br/>
            <xsl:if test="string-length(PaymentStatusDetails/PaymentStatusCode) != 0">
              <xsl:value-of select="$txtPaymentStatusCode"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:if test="string-length(PaymentStatusDetails/PaymentMethodText) != 0">
              <xsl:value-of select="$txtPaymentMethodText"/><xsl:text>:</xsl:text><br/>
            </xsl:if>
            <xsl:for-each select="InvoiceDetails/PaymentTermsDetails">
              <xsl:if test="string-length(PaymentOverDueFineDetails/PaymentOverDueFineFreeText) != 0">
                <xsl:value-of select="$txtPaymentOverDueFineDetails"/><xsl:text>:</xsl:text><br/>
              </xsl:if>
              <xsl:if test="string-length(PaymentOverDueFineDetails/PaymentOverDueFinePercent) != 0">
                <xsl:value-of select="$txtPaymentOverDueFinePercent"/><xsl:text>:</xsl:text><br/>
              </xsl:if>
              <br/>
              <xsl:for-each select="PaymentTermsFreeText">
                <xsl:if test="position() = 1">
                  <xsl:value-of select="$txtPaymentTermsFreeText"/><xsl:text>:</xsl:text>
                </xsl:if>
                <br/>
              </xsl:for-each>
              <xsl:if test="string-length(CashDiscountDate) != 0">
                <xsl:value-of select="$txtCashDiscountDate"/><xsl:text>:</xsl:text><br/>
              </xsl:if>
              <xsl:if test="string-length(CashDiscountPercent) != 0">
                <xsl:value-of select="$txtCashDiscountPercent"/><xsl:text>:</xsl:text><br/>
              </xsl:if>
              <xsl:if test="string-length(CashDiscountAmount) != 0">
                <xsl:value-of select="$txtCashDiscountAmount"/><xsl:text>:</xsl:text><br/>
              </xsl:if>
            </xsl:for-each>
            <xsl:if test="normalize-space(InvoiceSenderPartyDetails/InvoiceSenderOrganisationName[1]) != ''">
              <br/>
              <xsl:value-of select="$txtInvoiceSender"/><xsl:text>:</xsl:text>
              <xsl:for-each select="InvoiceSenderPartyDetails/InvoiceSenderOrganisationName[normalize-space(.) != '']">
                <br/>
              </xsl:for-each>
            </xsl:if>
          </td>

          <!-- Laskun tietojen arvot -->
          <td width="30%">
            <xsl:call-template name="OutputDate">
              <xsl:with-param name="theDate" select="InvoiceDetails/InvoiceDate"/>
              <xsl:with-param name="theFormat" select="InvoiceDetails/InvoiceDate/@Format"/>
            </xsl:call-template>
            <br/>
            <xsl:value-of select="InvoiceDetails/InvoiceNumber"/><br/>
            <xsl:if test="string-length(InvoiceDetails/SellerReferenceIdentifier) != 0">
              <xsl:choose>
                <xsl:when test="string-length(InvoiceDetails/SellerReferenceIdentifierUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="InvoiceDetails/SellerReferenceIdentifierUrlText"/>
                    <xsl:with-param name="text" select="InvoiceDetails/SellerReferenceIdentifier"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="InvoiceDetails/SellerReferenceIdentifier"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(InvoiceDetails/OrderIdentifier) != 0">
              <xsl:choose>
                <xsl:when test="string-length(InvoiceDetails/OrderIdentifierUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="InvoiceDetails/OrderIdentifierUrlText"/>
                    <xsl:with-param name="text" select="InvoiceDetails/OrderIdentifier"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="InvoiceDetails/OrderIdentifier"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(InvoiceDetails/AgreementIdentifier) != 0">
              <xsl:choose>
                <xsl:when test="string-length(InvoiceDetails/AgreementIdentifierUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="InvoiceDetails/AgreementIdentifierUrlText"/>
                    <xsl:with-param name="text" select="InvoiceDetails/AgreementIdentifier"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="InvoiceDetails/AgreementIdentifier"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(BuyerPartyDetails/BuyerPartyIdentifier) != 0">
              <xsl:value-of select="BuyerPartyDetails/BuyerPartyIdentifier"/><br/>
            </xsl:if>
            <br/>
            <xsl:call-template name="OutputDate">
              <xsl:with-param name="theDate" select="EpiDetails/EpiPaymentInstructionDetails/EpiDateOptionDate"/>
              <xsl:with-param name="theFormat" select="EpiDetails/EpiPaymentInstructionDetails/EpiDateOptionDate/@Format"/>
            </xsl:call-template>
            <br/>
            <xsl:call-template name="OutputAmount">
              <xsl:with-param name="amount" select="InvoiceDetails/InvoiceTotalVatIncludedAmount"/>
              <xsl:with-param name="currency" select="InvoiceDetails/InvoiceTotalVatIncludedAmount/@AmountCurrencyIdentifier"/>
            </xsl:call-template>
            <br/>
            <xsl:call-template name="OutputEpiAccountID">
              <xsl:with-param name="scheme" select="EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiAccountID/@IdentificationSchemeName"/>
              <xsl:with-param name="account" select="EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiAccountID"/>
            </xsl:call-template>
            <br/>
            <xsl:if test="string-length(EpiDetails/EpiPartyDetails/EpiBfiPartyDetails/EpiBfiIdentifier) != 0">
              <xsl:value-of select="EpiDetails/EpiPartyDetails/EpiBfiPartyDetails/EpiBfiIdentifier"/><br/>
            </xsl:if>
            <xsl:if test="string-length(EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiNameAddressDetails) != 0">
              <xsl:value-of select="EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails/EpiNameAddressDetails"/><br/>
            </xsl:if>
            <xsl:call-template name="OutputEpiRemittanceInfoIdentifier">
              <xsl:with-param name="erii" select="EpiDetails/EpiPaymentInstructionDetails/EpiRemittanceInfoIdentifier"/>
            </xsl:call-template>
            <br/>
            <br/>
            <xsl:if test="string-length(PaymentStatusDetails/PaymentStatusCode) != 0">
              <xsl:choose>
                <xsl:when test="PaymentStatusDetails/PaymentStatusCode = 'NOTPAID'">
                  <xsl:value-of select="$txtPaymentStatusNotPaid"/>
                </xsl:when>
                <xsl:when test="PaymentStatusDetails/PaymentStatusCode = 'PARTLYPAID'">
                  <xsl:value-of select="$txtPaymentStatusPartlyPaid"/>
                </xsl:when>
                <xsl:when test="PaymentStatusDetails/PaymentStatusCode = 'PAID'">
                  <xsl:value-of select="$txtPaymentStatusPaid"/>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="PaymentStatusDetails/PaymentStatusCode"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(PaymentStatusDetails/PaymentMethodText) != 0">
              <xsl:value-of select="PaymentStatusDetails/PaymentMethodText"/><br/>
            </xsl:if>
            <xsl:for-each select="InvoiceDetails/PaymentTermsDetails">
              <xsl:if test="string-length(PaymentOverDueFineDetails/PaymentOverDueFineFreeText) != 0">
                <xsl:value-of select="PaymentOverDueFineDetails/PaymentOverDueFineFreeText"/><br/>
              </xsl:if>
              <xsl:if test="string-length(PaymentOverDueFineDetails/PaymentOverDueFinePercent) != 0">
                <xsl:value-of select="PaymentOverDueFineDetails/PaymentOverDueFinePercent"/><xsl:text> %</xsl:text><br/>
              </xsl:if>
              <br/>
              <xsl:for-each select="PaymentTermsFreeText">
                <xsl:value-of select="."/><br/>
              </xsl:for-each>
              <xsl:if test="string-length(CashDiscountDate) != 0">
                <xsl:call-template name="OutputDate">
                  <xsl:with-param name="theDate" select="CashDiscountDate"/>
                  <xsl:with-param name="theFormat" select="CashDiscountDate/@Format"/>
                </xsl:call-template>
                <br/>
              </xsl:if>
              <xsl:if test="string-length(CashDiscountPercent) != 0">
                <xsl:value-of select="CashDiscountPercent"/><xsl:text> %</xsl:text><br/>
              </xsl:if>
              <xsl:if test="string-length(CashDiscountAmount) != 0">
                <xsl:call-template name="OutputAmount">
                  <xsl:with-param name="amount" select="CashDiscountAmount"/>
                  <xsl:with-param name="currency" select="CashDiscountAmount/@AmountCurrencyIdentifier"/>
                </xsl:call-template>
                <br/>
              </xsl:if>
            </xsl:for-each>
            <xsl:if test="normalize-space(InvoiceSenderPartyDetails/InvoiceSenderOrganisationName[1]) != ''">
              <br/>
              <xsl:for-each select="InvoiceSenderPartyDetails/InvoiceSenderOrganisationName[normalize-space(.) != '']">
                <xsl:value-of select="."/><br/>
              </xsl:for-each>
            </xsl:if>
          </td>
        </tr>
        <xsl:if test="string-length(InvoiceDetails/InvoiceFreeText) != 0">
          <tr id="invoiceStyle" valign="top" align="left">
            <td width="50%"></td>
            <td colspan="2"><xsl:value-of select="InvoiceDetails/InvoiceFreeText"/></td>
          </tr>
        </xsl:if>
      </table>
      <br/>

      <!-- Laskurivit -->
      <table width="100%" cellpadding="0" cellspacing="0" frame="hsides" rules="groups">
        <thead>
          <tr id="invoiceRowStyle" align="left" valign="top">
            <xsl:choose>
              <xsl:when test="$useColHdrRow1 + $useColHdrRow2 + $useColHdrRow3 = 0">
                <th></th>
              </xsl:when>
              <xsl:otherwise>
                <xsl:if test="$useRowCol1 != 0">
                  <th>
                    <xsl:if test="$foundArticleName != 0"><xsl:value-of select="$txtArticleName"/><br/></xsl:if>
                    <xsl:if test="$foundRowIdentifier != 0"><xsl:value-of select="$txtRowIdentifier"/><br/></xsl:if>
                    <xsl:if test="$foundRowIdentifierDate != 0"><xsl:value-of select="$txtRowIdentifierDate"/><br/></xsl:if>
                  </th>
                </xsl:if>
                <xsl:if test="$useRowCol2 != 0">
                  <th>
                    <xsl:if test="$foundArticleIdentifier != 0"><xsl:value-of select="$txtArticleIdentifier"/><br/></xsl:if>
                    <xsl:if test="$foundBuyerArticleIdentifier != 0"><xsl:value-of select="$txtBuyerArticleIdentifier"/><br/></xsl:if>
                    <xsl:if test="$foundRowQuotationIdentifier != 0"><xsl:value-of select="$txtRowQuotationIdentifier"/><br/></xsl:if>
                  </th>
                </xsl:if>
                <xsl:if test="$useRowCol3 != 0">
                  <th>
                    <xsl:if test="$foundDeliveredQuantity != 0"><xsl:value-of select="$txtDeliveredQuantity"/><br/></xsl:if>
                    <xsl:if test="$foundOrderedQuantity != 0"><xsl:value-of select="$txtOrderedQuantity"/><br/></xsl:if>
                    <xsl:if test="$foundConfirmedQuantity != 0"><xsl:value-of select="$txtConfirmedQuantity"/><br/></xsl:if>
                  </th>
                </xsl:if>
                <xsl:if test="$useRowCol4 != 0">
                  <th>
                    <xsl:if test="$foundUnitPriceAmount != 0"><xsl:value-of select="$txtUnitPriceAmount"/><br/></xsl:if>
                    <xsl:if test="$foundRowDeliveryDates != 0"><xsl:value-of select="$txtRowDeliveryDates"/><br/></xsl:if>
                    <xsl:if test="$foundRowDeliveryIdentifier != 0"><xsl:value-of select="$txtRowDeliveryIdentifier"/><br/></xsl:if>
                  </th>
                </xsl:if>
                <xsl:if test="$useRowCol5 != 0">
                  <th align="right"><xsl:value-of select="$txtRowDiscount"/><xsl:text>%</xsl:text><br/></th>
                </xsl:if>
                <xsl:if test="$useRowCol6 != 0">
                  <th align="right"><xsl:value-of select="$txtVat"/><xsl:text>%</xsl:text><br/></th>
                </xsl:if>
                <xsl:if test="$useRowCol7 != 0">
                  <th align="right">
                    <xsl:if test="$foundRowVatAmount != 0"><xsl:value-of select="$txtVatAmount"/><br/></xsl:if>
                    <xsl:if test="$foundRowVatExcludedAmount != 0"><xsl:value-of select="$txtVatExcludedAmount"/><br/></xsl:if>
                  </th>
                </xsl:if>
                <xsl:if test="$useRowCol8 != 0">
                  <th align="right"><xsl:value-of select="$txtRowAmount"/><br/></th>
                </xsl:if>
              </xsl:otherwise>
            </xsl:choose>
          </tr>
        </thead>
        <tbody>
          <xsl:for-each select="InvoiceRow">
            <xsl:variable name="rowNumber" select="position()"/>
            <!-- Laskurivi ja sen vapaat tekstit -->
            <xsl:variable name="invoiceRowPart">
              <xsl:call-template name="OutputRow">
                <xsl:with-param name="styleName" select="'invoiceRowStyle'"/>
                <xsl:with-param name="addEmptyRow">
                  <xsl:if test="$rowNumber != 1">1</xsl:if>
                </xsl:with-param>
                <xsl:with-param name="ArticleName" select="ArticleName"/>
                <xsl:with-param name="ArticleInfoUrlText" select="ArticleInfoUrlText"/>
                <xsl:with-param name="RowIdentifier" select="RowIdentifier"/>
                <xsl:with-param name="RowIdentifierUrlText" select="RowIdentifierUrlText"/>
                <xsl:with-param name="RowIdentifierDate" select="RowIdentifierDate"/>
                <xsl:with-param name="RowIdentifierDateFormat" select="RowIdentifierDate/@Format"/>
                <xsl:with-param name="ArticleIdentifier" select="ArticleIdentifier"/>
                <xsl:with-param name="BuyerArticleIdentifier" select="BuyerArticleIdentifier"/>
                <xsl:with-param name="RowQuotationIdentifier" select="RowQuotationIdentifier"/>
                <xsl:with-param name="RowQuotationIdentifierUrlText" select="RowQuotationIdentifierUrlText"/>
                <xsl:with-param name="DeliveredQuantity" select="DeliveredQuantity"/>
                <xsl:with-param name="DeliveredQuantityUnitCode" select="DeliveredQuantity/@QuantityUnitCode"/>
                <xsl:with-param name="OrderedQuantity" select="OrderedQuantity"/>
                <xsl:with-param name="OrderedQuantityUnitCode" select="OrderedQuantity/@QuantityUnitCode"/>
                <xsl:with-param name="ConfirmedQuantity" select="ConfirmedQuantity"/>
                <xsl:with-param name="ConfirmedQuantityUnitCode" select="ConfirmedQuantity/@QuantityUnitCode"/>
                <xsl:with-param name="UnitPriceAmount" select="UnitPriceAmount"/>
                <xsl:with-param name="UnitPriceUnitCode" select="UnitPriceAmount/@UnitPriceUnitCode"/>
                <xsl:with-param name="RowDeliveryDate" select="RowDeliveryDate"/>
                <xsl:with-param name="RowDeliveryDateFormat" select="RowDeliveryDate/@Format"/>
                <xsl:with-param name="StartDate" select="StartDate"/>
                <xsl:with-param name="StartDateFormat" select="StartDate/@Format"/>
                <xsl:with-param name="EndDate" select="EndDate"/>
                <xsl:with-param name="EndDateFormat" select="EndDate/@Format"/>
                <xsl:with-param name="RowDeliveryIdentifier" select="RowDeliveryIdentifier"/>
                <xsl:with-param name="RowDeliveryIdentifierUrlText" select="RowDeliveryIdentifierUrlText"/>
                <xsl:with-param name="RowDiscountPercent" select="RowDiscountPercent"/>
                <xsl:with-param name="RowVatRatePercent" select="RowVatRatePercent"/>
                <xsl:with-param name="RowVatAmount" select="RowVatAmount"/>
                <xsl:with-param name="RowVatExcludedAmount" select="RowVatExcludedAmount"/>
                <xsl:with-param name="RowAmount" select="RowAmount"/>
                <xsl:with-param name="TerminalAddressText" select="RowDeliveryDetails/RowTerminalAddressText"/>
                <xsl:with-param name="WaybillIdentifier" select="RowDeliveryDetails/RowWaybillIdentifier"/>
                <xsl:with-param name="AgreementIdentifier" select="RowAgreementIdentifier"/>
                <xsl:with-param name="AgreementIdentifierUrlText" select="RowAgreementIdentifierUrlText"/>
                <xsl:with-param name="OriginalInvoiceNumber" select="OriginalInvoiceNumber"/>
                <xsl:with-param name="PriceListIdentifier" select="RowPriceListIdentifier"/>
                <xsl:with-param name="PriceListIdentifierUrlText" select="RowPriceListIdentifierUrlText"/>
                <xsl:with-param name="RequestOfQuotationIdentifier" select="RowRequestOfQuotationIdentifier"/>
                <xsl:with-param name="RequestOfQuotationIdentifierUrlText" select="RowRequestOfQuotationIdentifierUrlText"/>
                <xsl:with-param name="DelivererName1" select="RowDeliveryDetails/RowDelivererName[1]"/>
                <xsl:with-param name="DelivererName2" select="RowDeliveryDetails/RowDelivererName[2]"/>
                <xsl:with-param name="DelivererName3" select="RowDeliveryDetails/RowDelivererName[3]"/>
                <xsl:with-param name="DelivererIdentifier" select="RowDeliveryDetails/RowDelivererIdentifier"/>
                <xsl:with-param name="DelivererCountryCode" select="RowDeliveryDetails/RowDelivererCountryCode"/>
                <xsl:with-param name="DelivererCountryName" select="RowDeliveryDetails/RowDelivererCountryName"/>
                <xsl:with-param name="ManufacturerName1" select="RowDeliveryDetails/RowManufacturerName[1]"/>
                <xsl:with-param name="ManufacturerName2" select="RowDeliveryDetails/RowManufacturerName[2]"/>
                <xsl:with-param name="ManufacturerName3" select="RowDeliveryDetails/RowManufacturerName[3]"/>
                <xsl:with-param name="ManufacturerIdentifier" select="RowDeliveryDetails/RowManufacturerIdentifier"/>
                <xsl:with-param name="ManufacturerCountryCode" select="RowDeliveryDetails/RowManufacturerCountryCode"/>
                <xsl:with-param name="ManufacturerCountryName" select="RowDeliveryDetails/RowManufacturerCountryName"/>
                <xsl:with-param name="ShortProposedAccountIdentifier" select="RowShortProposedAccountIdentifier"/>
                <xsl:with-param name="NormalProposedAccountIdentifier" select="RowNormalProposedAccountIdentifier"/>
                <xsl:with-param name="AccountDimensionText" select="RowAccountDimensionText"/>
              </xsl:call-template>
              <xsl:if test="RowFreeText">
                <tr id="invoiceRowStyle">
                  <td colspan="8">
                    <pre>
                      <xsl:for-each select="RowFreeText">
                        <xsl:value-of select="."/><br/>
                      </xsl:for-each>
                    </pre>
                  </td>
                </tr>
              </xsl:if>
            </xsl:variable>
            <xsl:variable name="invoiceRowShown" select="normalize-space($invoiceRowPart) != ''"/>
            <xsl:if test="$invoiceRowShown">
              <xsl:copy-of select="$invoiceRowPart"/>
            </xsl:if>
            <!-- Ainoa alarivi naytetaan; kahdesta tai useammasta ei yhtaan -->
            <xsl:if test="count(SubInvoiceRow) = 1">
              <xsl:for-each select="SubInvoiceRow">
                <xsl:call-template name="OutputRow">
                  <xsl:with-param name="styleName" select="'subRowStyle'"/>
                  <xsl:with-param name="addEmptyRow">
                    <xsl:if test="$rowNumber != 1 or $invoiceRowShown">1</xsl:if>
                  </xsl:with-param>
                  <xsl:with-param name="ArticleName" select="SubArticleName"/>
                  <xsl:with-param name="ArticleInfoUrlText" select="SubArticleInfoUrlText"/>
                  <xsl:with-param name="RowIdentifier" select="SubRowIdentifier"/>
                  <xsl:with-param name="RowIdentifierUrlText" select="SubRowIdentifierUrlText"/>
                  <xsl:with-param name="RowIdentifierDate" select="SubRowIdentifierDate"/>
                  <xsl:with-param name="RowIdentifierDateFormat" select="SubRowIdentifierDate/@Format"/>
                  <xsl:with-param name="ArticleIdentifier" select="SubArticleIdentifier"/>
                  <xsl:with-param name="BuyerArticleIdentifier" select="SubBuyerArticleIdentifier"/>
                  <xsl:with-param name="RowQuotationIdentifier" select="SubRowQuotationIdentifier"/>
                  <xsl:with-param name="RowQuotationIdentifierUrlText" select="SubRowQuotationIdentifierUrlText"/>
                  <xsl:with-param name="DeliveredQuantity" select="SubDeliveredQuantity"/>
                  <xsl:with-param name="DeliveredQuantityUnitCode" select="SubDeliveredQuantity/@QuantityUnitCode"/>
                  <xsl:with-param name="OrderedQuantity" select="SubOrderedQuantity"/>
                  <xsl:with-param name="OrderedQuantityUnitCode" select="SubOrderedQuantity/@QuantityUnitCode"/>
                  <xsl:with-param name="ConfirmedQuantity" select="SubConfirmedQuantity"/>
                  <xsl:with-param name="ConfirmedQuantityUnitCode" select="SubConfirmedQuantity/@QuantityUnitCode"/>
                  <xsl:with-param name="UnitPriceAmount" select="SubUnitPriceAmount"/>
                  <xsl:with-param name="UnitPriceUnitCode" select="SubUnitPriceAmount/@UnitPriceUnitCode"/>
                  <xsl:with-param name="RowDeliveryDate" select="SubRowDeliveryDate"/>
                  <xsl:with-param name="RowDeliveryDateFormat" select="SubRowDeliveryDate/@Format"/>
                  <xsl:with-param name="StartDate" select="SubStartDate"/>
                  <xsl:with-param name="StartDateFormat" select="SubStartDate/@Format"/>
                  <xsl:with-param name="EndDate" select="SubEndDate"/>
                  <xsl:with-param name="EndDateFormat" select="SubEndDate/@Format"/>
                  <xsl:with-param name="RowDeliveryIdentifier" select="SubRowDeliveryIdentifier"/>
                  <xsl:with-param name="RowDeliveryIdentifierUrlText" select="SubRowDeliveryIdentifierUrlText"/>
                  <xsl:with-param name="RowDiscountPercent" select="SubRowDiscountPercent"/>
                  <xsl:with-param name="RowVatRatePercent" select="SubRowVatRatePercent"/>
                  <xsl:with-param name="RowVatAmount" select="SubRowVatAmount"/>
                  <xsl:with-param name="RowVatExcludedAmount" select="SubRowVatExcludedAmount"/>
                  <xsl:with-param name="RowAmount" select="SubRowAmount"/>
                  <xsl:with-param name="TerminalAddressText" select="SubRowDeliveryDetails/SubRowTerminalAddressText"/>
                  <xsl:with-param name="WaybillIdentifier" select="SubRowDeliveryDetails/SubRowWaybillIdentifier"/>
                  <xsl:with-param name="AgreementIdentifier" select="SubRowAgreementIdentifier"/>
                  <xsl:with-param name="AgreementIdentifierUrlText" select="SubRowAgreementIdentifierUrlText"/>
                  <xsl:with-param name="OriginalInvoiceNumber" select="SubOriginalInvoiceNumber"/>
                  <xsl:with-param name="PriceListIdentifier" select="SubRowPriceListIdentifier"/>
                  <xsl:with-param name="PriceListIdentifierUrlText" select="SubRowPriceListIdentifierUrlText"/>
                  <xsl:with-param name="RequestOfQuotationIdentifier" select="SubRowRequestOfQuotationIdentifier"/>
                  <xsl:with-param name="RequestOfQuotationIdentifierUrlText" select="SubRowRequestOfQuotationIdentifierUrlText"/>
                  <xsl:with-param name="DelivererName1" select="SubRowDeliveryDetails/SubRowDelivererName[1]"/>
                  <xsl:with-param name="DelivererName2" select="SubRowDeliveryDetails/SubRowDelivererName[2]"/>
                  <xsl:with-param name="DelivererName3" select="SubRowDeliveryDetails/SubRowDelivererName[3]"/>
                  <xsl:with-param name="DelivererIdentifier" select="SubRowDeliveryDetails/SubRowDelivererIdentifier"/>
                  <xsl:with-param name="DelivererCountryCode" select="SubRowDeliveryDetails/SubRowDelivererCountryCode"/>
                  <xsl:with-param name="DelivererCountryName" select="SubRowDeliveryDetails/SubRowDelivererCountryName"/>
                  <xsl:with-param name="ManufacturerName1" select="SubRowDeliveryDetails/SubRowManufacturerName[1]"/>
                  <xsl:with-param name="ManufacturerName2" select="SubRowDeliveryDetails/SubRowManufacturerName[2]"/>
                  <xsl:with-param name="ManufacturerName3" select="SubRowDeliveryDetails/SubRowManufacturerName[3]"/>
                  <xsl:with-param name="ManufacturerIdentifier" select="SubRowDeliveryDetails/SubRowManufacturerIdentifier"/>
                  <xsl:with-param name="ManufacturerCountryCode" select="SubRowDeliveryDetails/SubRowManufacturerCountryCode"/>
                  <xsl:with-param name="ManufacturerCountryName" select="SubRowDeliveryDetails/SubRowManufacturerCountryName"/>
                  <xsl:with-param name="ShortProposedAccountIdentifier" select="SubRowShortProposedAccountIdentifier"/>
                  <xsl:with-param name="NormalProposedAccountIdentifier" select="SubRowNormalProposedAccountIdentifier"/>
                  <xsl:with-param name="AccountDimensionText" select="SubRowAccountDimensionText"/>
                </xsl:call-template>
                <xsl:for-each select="SubRowFreeText">
                  <tr id="subRowStyle">
                    <td colspan="8"><xsl:value-of select="."/></td>
                  </tr>
                </xsl:for-each>
              </xsl:for-each>
            </xsl:if>
          </xsl:for-each>
        </tbody>
      </table>

      <!-- Laskun loppusumma -->
      <p align="right">
        <b>
          <xsl:value-of select="$txtINVOICETOTAL"/>
          <xsl:text> </xsl:text>
          <xsl:call-template name="OutputAmount">
            <xsl:with-param name="amount" select="InvoiceDetails/InvoiceTotalVatIncludedAmount"/>
            <xsl:with-param name="currency" select="InvoiceDetails/InvoiceTotalVatIncludedAmount/@AmountCurrencyIdentifier"/>
          </xsl:call-template>
        </b>
      </p>

      <!-- Liitelinkit -->
      <xsl:for-each select="InvoiceUrlText">
        <xsl:call-template name="OutputLinkAndText">
          <xsl:with-param name="pos" select="position()"/>
        </xsl:call-template>
        <br/>
      </xsl:for-each>
      <br/>
      <br/>

      <!-- Arvonlisaveron erittely -->
      <xsl:if test="InvoiceDetails/VatSpecificationDetails">
        <p>
          <table width="90%" cellpadding="0" cellspacing="0">
            <tr>
              <td width="60%"></td>
              <td><b><xsl:value-of select="$txtVatSpecification"/></b></td>
              <td width="1%"></td>
              <td align="right"></td>
            </tr>
            <xsl:if test="string-length(InvoiceDetails/InvoiceTotalVatExcludedAmount) != 0">
              <tr>
                <td width="60%"></td>
                <td><xsl:value-of select="$txtVatExcludedAmount"/><xsl:text>:</xsl:text></td>
                <td width="1%"></td>
                <td align="right"><xsl:value-of select="InvoiceDetails/InvoiceTotalVatExcludedAmount"/></td>
              </tr>
            </xsl:if>
            <xsl:for-each select="InvoiceDetails/VatSpecificationDetails">
              <xsl:if test="string-length(VatRatePercent) != 0 or string-length(VatRateAmount) != 0">
                <tr>
                  <td width="60%"></td>
                  <td>
                    <xsl:value-of select="$txtVat"/>
                    <xsl:text> </xsl:text>
                    <xsl:value-of select="VatRatePercent"/>
                    <xsl:text> %:</xsl:text>
                  </td>
                  <td width="1%"></td>
                  <td align="right"><xsl:value-of select="VatRateAmount"/></td>
                </tr>
              </xsl:if>
              <xsl:if test="string-length(VatFreeText) != 0">
                <tr>
                  <td width="60%"></td>
                  <td><xsl:value-of select="VatFreeText"/></td>
                  <td width="1%"></td>
                  <td align="right"></td>
                </tr>
              </xsl:if>
            </xsl:for-each>
          </table>
        </p>
      </xsl:if>

      <!-- Tiliointiehdotus -->
      <xsl:if test="string-length(InvoiceDetails/ShortProposedAccountIdentifier) != 0 or string-length(InvoiceDetails/NormalProposedAccountIdentifier) != 0 or string-length(InvoiceDetails/AccountDimensionText) != 0">
        <table width="90%" cellpadding="0" cellspacing="0">
          <tr>
            <td width="60%"></td>
            <td><xsl:value-of select="$txtShortProposedAccountIdentifier"/><xsl:text>:</xsl:text></td>
            <td width="1%"></td>
            <td align="right"><xsl:value-of select="InvoiceDetails/ShortProposedAccountIdentifier"/></td>
          </tr>
          <tr>
            <td width="60%"></td>
            <td><xsl:value-of select="$txtNormalProposedAccountIdentifier"/><xsl:text>:</xsl:text></td>
            <td width="1%"></td>
            <td align="right"><xsl:value-of select="InvoiceDetails/NormalProposedAccountIdentifier"/></td>
          </tr>
          <tr>
            <td width="60%"></td>
            <td><xsl:value-of select="$txtAccountDimension"/><xsl:text>:</xsl:text></td>
            <td width="1%"></td>
            <td align="right"><xsl:value-of select="InvoiceDetails/AccountDimensionText"/></td>
          </tr>
        </table>
      </xsl:if>

      <!-- Virtuaaliviivakoodi -->
      <xsl:if test="string-length(VirtualBankBarcode) != 0">
        <p align="center">
          <b><xsl:value-of select="$txtVirtualBankBarcode"/><xsl:text>:</xsl:text></b>
          <br/>
          <xsl:value-of select="VirtualBankBarcode"/>
        </p>
      </xsl:if>

      <!-- Toimitustiedot -->
      <xsl:if test="DeliveryPartyDetails or DeliveryDetails or DeliveryContactPersonName or DeliveryCommunicationDetails or DeliveryOrganisationUnitNumber">
        <p>
          <b><xsl:value-of select="$txtDeliveryInfo"/></b>
          <table width="100%" cellpadding="0" cellspacing="0">
            <tr valign="top" align="left">
              <!-- Toimitusosoitteen ja toimituksen otsikot -->
              <td width="20%">
                <xsl:if test="normalize-space(DeliveryPartyDetails/DeliveryOrganisationName[1]) != ''">
                  <xsl:value-of select="$txtDeliveryParty"/><xsl:text>:</xsl:text>
                  <xsl:for-each select="DeliveryPartyDetails/DeliveryOrganisationName[normalize-space(.) != '']">
                    <br/>
                  </xsl:for-each>
                </xsl:if>
                <xsl:call-template name="OutputDeliveryParty">
                  <xsl:with-param name="rowNumber" select="2"/>
                  <xsl:with-param name="isDataColumn" select="0"/>
                  <xsl:with-param name="titleText">
                    <xsl:if test="normalize-space(DeliveryPartyDetails/DeliveryOrganisationName[1]) = ''">
                      <xsl:value-of select="$txtDeliveryParty"/><xsl:text>:</xsl:text>
                    </xsl:if>
                  </xsl:with-param>
                </xsl:call-template>
                <xsl:choose>
                  <xsl:when test="string-length(DeliveryDetails/DeliveryDate) != 0">
                    <xsl:value-of select="$txtDeliveryDate"/><xsl:text>:</xsl:text><br/>
                  </xsl:when>
                  <xsl:when test="DeliveryDetails/DeliveryPeriodDetails">
                    <xsl:value-of select="$txtDeliveryPeriodDetails"/><xsl:text>:</xsl:text><br/>
                    <br/>
                  </xsl:when>
                </xsl:choose>
                <xsl:if test="string-length(DeliveryDetails/DeliveryMethodText) != 0">
                  <xsl:value-of select="$txtDeliveryMethod"/><xsl:text>:</xsl:text><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/DeliveryTermsText) != 0">
                  <xsl:value-of select="$txtDeliveryTerms"/><xsl:text>:</xsl:text><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/TerminalAddressText) != 0">
                  <xsl:value-of select="$txtTerminalAddress"/><xsl:text>:</xsl:text><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/WaybillIdentifier) != 0">
                  <xsl:value-of select="$txtWaybillIdentifier"/><xsl:text>:</xsl:text><br/>
                </xsl:if>
              </td>
              <!-- Toimitusosoitteen ja toimituksen arvot -->
              <td width="30%">
                <xsl:if test="normalize-space(DeliveryPartyDetails/DeliveryOrganisationName[1]) != ''">
                  <xsl:for-each select="DeliveryPartyDetails/DeliveryOrganisationName[normalize-space(.) != '']">
                    <xsl:value-of select="."/><br/>
                  </xsl:for-each>
                </xsl:if>
                <xsl:call-template name="OutputDeliveryParty">
                  <xsl:with-param name="rowNumber" select="2"/>
                  <xsl:with-param name="isDataColumn" select="1"/>
                  <xsl:with-param name="titleText" select="''"/>
                </xsl:call-template>
                <xsl:choose>
                  <xsl:when test="string-length(DeliveryDetails/DeliveryDate) != 0">
                    <xsl:call-template name="OutputDate">
                      <xsl:with-param name="theDate" select="DeliveryDetails/DeliveryDate"/>
                      <xsl:with-param name="theFormat" select="DeliveryDetails/DeliveryDate/@Format"/>
                    </xsl:call-template>
                    <br/>
                  </xsl:when>
                  <xsl:when test="DeliveryDetails/DeliveryPeriodDetails">
                    <xsl:call-template name="OutputDate">
                      <xsl:with-param name="theDate" select="DeliveryDetails/DeliveryPeriodDetails/StartDate"/>
                      <xsl:with-param name="theFormat" select="DeliveryDetails/DeliveryPeriodDetails/StartDate/@Format"/>
                    </xsl:call-template>
                    <xsl:text> -</xsl:text>
                    <br/>
                    <xsl:call-template name="OutputDate">
                      <xsl:with-param name="theDate" select="DeliveryDetails/DeliveryPeriodDetails/EndDate"/>
                      <xsl:with-param name="theFormat" select="DeliveryDetails/DeliveryPeriodDetails/EndDate/@Format"/>
                    </xsl:call-template>
                    <br/>
                  </xsl:when>
                </xsl:choose>
                <xsl:if test="string-length(DeliveryDetails/DeliveryMethodText) != 0">
                  <xsl:value-of select="DeliveryDetails/DeliveryMethodText"/><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/DeliveryTermsText) != 0">
                  <xsl:value-of select="DeliveryDetails/DeliveryTermsText"/><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/TerminalAddressText) != 0">
                  <xsl:value-of select="DeliveryDetails/TerminalAddressText"/><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/WaybillIdentifier) != 0">
                  <xsl:value-of select="DeliveryDetails/WaybillIdentifier"/><br/>
                </xsl:if>
              </td>
              <!-- Toimittajan ja valmistajan otsikot -->
              <td width="20%">
                <xsl:if test="normalize-space(DeliveryDetails/DelivererName[1]) != ''">
                  <xsl:value-of select="$txtDeliverer"/><xsl:text>:</xsl:text>
                  <xsl:for-each select="DeliveryDetails/DelivererName[normalize-space(.) != '']">
                    <br/>
                  </xsl:for-each>
                </xsl:if>
                <xsl:call-template name="OutputDeliverer">
                  <xsl:with-param name="rowNumber" select="1"/>
                  <xsl:with-param name="isDataColumn" select="0"/>
                  <xsl:with-param name="titleText">
                    <xsl:if test="normalize-space(DeliveryDetails/DelivererName[1]) = ''">
                      <xsl:value-of select="$txtDeliverer"/><xsl:text>:</xsl:text>
                    </xsl:if>
                  </xsl:with-param>
                </xsl:call-template>
                <xsl:variable name="manufacturerNamesShown" select="normalize-space(DeliveryDetails/ManufacturerName[1]) != ''"/>
                <xsl:variable name="manufacturerCountry" select="string-length(DeliveryDetails/ManufacturerCountryCode) != 0 or string-length(DeliveryDetails/ManufacturerCountryName) != 0"/>
                <xsl:if test="$manufacturerNamesShown">
                  <xsl:value-of select="$txtManufacturer"/><xsl:text>:</xsl:text>
                  <xsl:for-each select="DeliveryDetails/ManufacturerName[normalize-space(.) != '']">
                    <br/>
                  </xsl:for-each>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/ManufacturerIdentifier) != 0">
                  <xsl:if test="not($manufacturerNamesShown)">
                    <xsl:value-of select="$txtManufacturer"/><xsl:text>:</xsl:text>
                  </xsl:if>
                  <br/>
                </xsl:if>
                <xsl:if test="$manufacturerCountry">
                  <xsl:if test="not($manufacturerNamesShown) and string-length(DeliveryDetails/ManufacturerIdentifier) = 0">
                    <xsl:value-of select="$txtManufacturer"/><xsl:text>:</xsl:text>
                  </xsl:if>
                  <br/>
                </xsl:if>
              </td>
              <!-- Toimittajan ja valmistajan arvot -->
              <td width="30%">
                <xsl:if test="normalize-space(DeliveryDetails/DelivererName[1]) != ''">
                  <xsl:for-each select="DeliveryDetails/DelivererName[normalize-space(.) != '']">
                    <xsl:value-of select="."/><br/>
                  </xsl:for-each>
                </xsl:if>
                <xsl:call-template name="OutputDeliverer">
                  <xsl:with-param name="rowNumber" select="1"/>
                  <xsl:with-param name="isDataColumn" select="1"/>
                  <xsl:with-param name="titleText" select="''"/>
                </xsl:call-template>
                <xsl:if test="normalize-space(DeliveryDetails/ManufacturerName[1]) != ''">
                  <xsl:for-each select="DeliveryDetails/ManufacturerName[normalize-space(.) != '']">
                    <xsl:value-of select="."/><br/>
                  </xsl:for-each>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/ManufacturerIdentifier) != 0">
                  <xsl:value-of select="DeliveryDetails/ManufacturerIdentifier"/><br/>
                </xsl:if>
                <xsl:if test="string-length(DeliveryDetails/ManufacturerCountryCode) != 0 or string-length(DeliveryDetails/ManufacturerCountryName) != 0">
                  <xsl:value-of select="DeliveryDetails/ManufacturerCountryCode"/>
                  <xsl:if test="string-length(DeliveryDetails/ManufacturerCountryCode) != 0 and string-length(DeliveryDetails/ManufacturerCountryName) != 0">
                    <xsl:text> / </xsl:text>
                  </xsl:if>
                  <xsl:value-of select="DeliveryDetails/ManufacturerCountryName"/><br/>
                </xsl:if>
              </td>
            </tr>
          </table>
        </p>
      </xsl:if>

      <!-- Vapaamuotoinen erittely -->
      <xsl:if test="SpecificationDetails/SpecificationFreeText">
        <pre id="preStyle">
          <xsl:for-each select="SpecificationDetails/SpecificationFreeText">
            <xsl:value-of select="."/><br/>
          </xsl:for-each>
        </pre>
      </xsl:if>

      <!-- Osamaksut -->
      <xsl:for-each select="PartialPaymentDetails">
        <table width="100%" cellpadding="0" cellspacing="0">
          <xsl:if test="string-length(PaidAmount) != 0 or string-length(UnPaidAmount) != 0 or string-length(InterestPercent) != 0 or string-length(ProsessingCostsAmount) != 0">
            <tr>
              <td colspan="5"><b><xsl:value-of select="$txtPartialPaymentDetails"/></b></td>
            </tr>
          </xsl:if>
          <tr>
            <td>
              <xsl:if test="string-length(PaidAmount) != 0">
                <xsl:value-of select="$txtPaidAmount"/><xsl:text>: </xsl:text><xsl:value-of select="PaidAmount"/>
              </xsl:if>
            </td>
            <td align="right">
              <xsl:if test="string-length(UnPaidAmount) != 0">
                <xsl:value-of select="$txtUnPaidAmount"/><xsl:text>: </xsl:text><xsl:value-of select="UnPaidAmount"/>
              </xsl:if>
            </td>
            <td align="right">
              <xsl:if test="string-length(InterestPercent) != 0">
                <xsl:value-of select="$txtInterestPercent"/><xsl:text>: </xsl:text><xsl:value-of select="InterestPercent"/>
              </xsl:if>
            </td>
            <td align="right">
              <xsl:if test="string-length(ProsessingCostsAmount) != 0">
                <xsl:value-of select="$txtProsessingCostsAmount"/><xsl:text>: </xsl:text><xsl:value-of select="ProsessingCostsAmount"/>
              </xsl:if>
            </td>
            <td width="30%"></td>
          </tr>
          <tr>
            <td><b><xsl:value-of select="$txtPartialPaymentDueDate"/></b></td>
            <td align="right"><b><xsl:value-of select="$txtVatIncludedAmount"/></b></td>
            <td align="right"><b><xsl:value-of select="$txtVatExcludedAmount"/></b></td>
            <td align="right"><b><xsl:value-of select="$txtPartialPaymentReferenceIdentifier"/></b></td>
            <td width="30%"></td>
          </tr>
          <tr valign="top">
            <td>
              <xsl:for-each select="PartialPaymentDueDate">
                <xsl:call-template name="OutputDate">
                  <xsl:with-param name="theDate" select="."/>
                  <xsl:with-param name="theFormat" select="@Format"/>
                </xsl:call-template>
                <br/>
              </xsl:for-each>
            </td>
            <td align="right">
              <xsl:for-each select="PartialPaymentVatIncludedAmount">
                <xsl:value-of select="."/><br/>
              </xsl:for-each>
            </td>
            <td align="right">
              <xsl:for-each select="PartialPaymentVatExcludedAmount">
                <xsl:value-of select="."/><br/>
              </xsl:for-each>
            </td>
            <td align="right">
              <xsl:for-each select="PartialPaymentReferenceIdentifier">
                <xsl:value-of select="."/><br/>
              </xsl:for-each>
            </td>
            <td width="30%"></td>
          </tr>
        </table>
      </xsl:for-each>

      <!-- Myyjan yhteystiedot sivun alaosassa -->
      <table width="100%" cellpadding="0" cellspacing="0">
        <tr id="sellerDetailsStyle">
          <td colspan="3"><hr/></td>
        </tr>
        <tr id="sellerDetailsStyle" align="left" valign="top">
          <td>
            <xsl:for-each select="SellerPartyDetails/SellerOrganisationName">
              <xsl:value-of select="."/><br/>
            </xsl:for-each>
            <xsl:if test="string-length(SellerPartyDetails/SellerPostalAddressDetails/SellerStreetName) != 0">
              <xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/SellerStreetName"/><br/>
            </xsl:if>
            <xsl:if test="string-length(SellerPartyDetails/SellerPostalAddressDetails/SellerPostCodeIdentifier) != 0 or string-length(SellerPartyDetails/SellerPostalAddressDetails/SellerTownName) != 0">
              <xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/SellerPostCodeIdentifier"/>
              <xsl:text> </xsl:text>
              <xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/SellerTownName"/><br/>
            </xsl:if>
            <xsl:if test="string-length(SellerPartyDetails/SellerPostalAddressDetails/CountryName) != 0">
              <xsl:value-of select="SellerPartyDetails/SellerPostalAddressDetails/CountryName"/><br/>
            </xsl:if>
            <xsl:if test="string-length(SellerInformationDetails/SellerFreeText) != 0">
              <xsl:value-of select="SellerInformationDetails/SellerFreeText"/><br/>
            </xsl:if>
          </td>
          <td>
            <xsl:if test="string-length(SellerInformationDetails/SellerPhoneNumber) != 0">
              <xsl:value-of select="$txtPhoneNumber"/><xsl:text>: </xsl:text>
              <xsl:value-of select="SellerInformationDetails/SellerPhoneNumber"/><br/>
            </xsl:if>
            <xsl:if test="string-length(SellerInformationDetails/SellerFaxNumber) != 0">
              <xsl:value-of select="$txtFaxNumber"/><xsl:text>: </xsl:text>
              <xsl:value-of select="SellerInformationDetails/SellerFaxNumber"/><br/>
            </xsl:if>
            <xsl:if test="string-length(SellerInformationDetails/SellerWebaddressIdentifier) != 0">
              <xsl:value-of select="$txtWebaddressIdentifier"/><xsl:text>: </xsl:text>
              <xsl:call-template name="FormatLink">
                <xsl:with-param name="link" select="SellerInformationDetails/SellerWebaddressIdentifier"/>
                <xsl:with-param name="text" select="SellerInformationDetails/SellerWebaddressIdentifier"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(SellerInformationDetails/SellerCommonEmailaddressIdentifier) != 0">
              <xsl:value-of select="$txtEmailaddressIdentifier"/><xsl:text>: </xsl:text>
              <xsl:call-template name="FormatEmail">
                <xsl:with-param name="email" select="SellerInformationDetails/SellerCommonEmailaddressIdentifier"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
            <xsl:if test="string-length(SellerInformationDetails/InvoiceRecipientDetails[1]/InvoiceRecipientAddress) != 0">
              <xsl:for-each select="SellerInformationDetails/InvoiceRecipientDetails">
                <xsl:value-of select="$txtInvoiceRecipientAddress"/><xsl:text>: </xsl:text>
                <xsl:value-of select="InvoiceRecipientAddress"/>
                <xsl:text> / </xsl:text>
                <xsl:value-of select="InvoiceRecipientIntermediatorAddress"/><br/>
              </xsl:for-each>
            </xsl:if>
          </td>
          <td>
            <xsl:value-of select="$txtHomeTownName"/><xsl:text>: </xsl:text>
            <xsl:value-of select="SellerInformationDetails/SellerHomeTownName"/><br/>
            <xsl:value-of select="$txtTaxCode"/><xsl:text>: </xsl:text>
            <xsl:choose>
              <xsl:when test="string-length(SellerPartyDetails/SellerOrganisationTaxCodeUrlText) != 0">
                <xsl:call-template name="FormatLink">
                  <xsl:with-param name="link" select="SellerPartyDetails/SellerOrganisationTaxCodeUrlText"/>
                  <xsl:with-param name="text" select="SellerPartyDetails/SellerOrganisationTaxCode"/>
                </xsl:call-template>
              </xsl:when>
              <xsl:otherwise>
                <xsl:value-of select="SellerPartyDetails/SellerOrganisationTaxCode"/>
              </xsl:otherwise>
            </xsl:choose>
            <br/>
            <xsl:if test="string-length(SellerInformationDetails/SellerVatRegistrationText) != 0 or string-length(SellerInformationDetails/SellerVatRegistrationDate) != 0">
              <xsl:value-of select="SellerInformationDetails/SellerVatRegistrationText"/>
              <xsl:text> </xsl:text>
              <xsl:call-template name="OutputDate">
                <xsl:with-param name="theDate" select="SellerInformationDetails/SellerVatRegistrationDate"/>
                <xsl:with-param name="theFormat" select="SellerInformationDetails/SellerVatRegistrationDate/@Format"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
            <xsl:for-each select="SellerInformationDetails/SellerAccountDetails">
              <xsl:call-template name="OutputEpiAccountID">
                <xsl:with-param name="scheme" select="SellerAccountID/@IdentificationSchemeName"/>
                <xsl:with-param name="account" select="SellerAccountID"/>
              </xsl:call-template>
              <xsl:text> / </xsl:text>
              <xsl:value-of select="SellerBic"/><br/>
            </xsl:for-each>
          </td>
        </tr>
      </table>
    </body>
  </html>
</xsl:template>

<!-- Liitelinkki: viestin pos:s linkki ja sen nimi -->
<xsl:template name="OutputLinkAndText">
  <xsl:param name="pos"/>
  <xsl:call-template name="FormatLink">
    <xsl:with-param name="link" select="/Finvoice/InvoiceUrlText[position() = $pos]"/>
    <xsl:with-param name="text" select="/Finvoice/InvoiceUrlNameText[position() = $pos]"/>
  </xsl:call-template>
</xsl:template>

<!-- Toimitusosoitteen rivit 1-9: tyhjat rivit ohitetaan, otsikko tulee ensimmaiselle ei-tyhjalle -->
<xsl:template name="OutputDeliveryParty">
  <xsl:param name="rowNumber"/>
  <xsl:param name="isDataColumn"/>
  <xsl:param name="titleText"/>
  <xsl:variable name="party" select="/Finvoice/DeliveryPartyDetails"/>
  <xsl:variable name="address" select="/Finvoice/DeliveryPartyDetails/DeliveryPostalAddressDetails"/>
  <xsl:call-template name="OutputDeliveryParty2">
    <xsl:with-param name="elementText">
      <xsl:choose>
        <xsl:when test="$rowNumber = 1">
          <xsl:value-of select="$party/DeliveryOrganisationName[1]"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 2">
          <xsl:value-of select="$address/DeliveryPostofficeBoxIdentifier"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 3">
          <xsl:value-of select="$address/DeliveryStreetName"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 4">
          <xsl:value-of select="$address/DeliveryPostCodeIdentifier"/>
          <xsl:text> </xsl:text>
          <xsl:value-of select="$address/DeliveryTownName"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 5">
          <xsl:value-of select="/Finvoice/DeliveryContactPersonName"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 6">
          <xsl:value-of select="/Finvoice/DeliveryCommunicationDetails/DeliveryEmailaddressIdentifier"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 7">
          <xsl:value-of select="/Finvoice/DeliveryCommunicationDetails/DeliveryPhoneNumberIdentifier"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 8">
          <xsl:value-of select="$party/DeliveryPartyIdentifier"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 9">
          <xsl:value-of select="/Finvoice/DeliveryOrganisationUnitNumber"/>
        </xsl:when>
      </xsl:choose>
    </xsl:with-param>
    <xsl:with-param name="rowNumber" select="$rowNumber"/>
    <xsl:with-param name="isDataColumn" select="$isDataColumn"/>
    <xsl:with-param name="titleText" select="$titleText"/>
  </xsl:call-template>
</xsl:template>

<xsl:template name="OutputDeliveryParty2">
  <xsl:param name="elementText"/>
  <xsl:param name="rowNumber"/>
  <xsl:param name="isDataColumn"/>
  <xsl:param name="titleText"/>
  <xsl:variable name="shown" select="normalize-space($elementText) != ''"/>
  <xsl:if test="$shown">
    <xsl:choose>
      <xsl:when test="$isDataColumn = 1">
        <xsl:value-of select="$elementText"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$titleText"/>
      </xsl:otherwise>
    </xsl:choose>
    <br/>
  </xsl:if>
  <xsl:if test="$rowNumber &lt; 9">
    <xsl:call-template name="OutputDeliveryParty">
      <xsl:with-param name="rowNumber" select="$rowNumber + 1"/>
      <xsl:with-param name="isDataColumn" select="$isDataColumn"/>
      <xsl:with-param name="titleText">
        <xsl:if test="not($shown)">
          <xsl:value-of select="$titleText"/>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:if>
</xsl:template>

<!-- Toimittajan rivit 1-2 samalla tavalla -->
<xsl:template name="OutputDeliverer">
  <xsl:param name="rowNumber"/>
  <xsl:param name="isDataColumn"/>
  <xsl:param name="titleText"/>
  <xsl:variable name="details" select="/Finvoice/DeliveryDetails"/>
  <xsl:call-template name="OutputDeliverer2">
    <xsl:with-param name="elementText">
      <xsl:choose>
        <xsl:when test="$rowNumber = 1">
          <xsl:value-of select="$details/DelivererIdentifier"/>
        </xsl:when>
        <xsl:when test="$rowNumber = 2">
          <xsl:value-of select="$details/DelivererCountryCode"/>
          <xsl:if test="string-length($details/DelivererCountryCode) != 0 and string-length($details/DelivererCountryName) != 0">
            <xsl:text> / </xsl:text>
          </xsl:if>
          <xsl:value-of select="$details/DelivererCountryName"/>
        </xsl:when>
      </xsl:choose>
    </xsl:with-param>
    <xsl:with-param name="rowNumber" select="$rowNumber"/>
    <xsl:with-param name="isDataColumn" select="$isDataColumn"/>
    <xsl:with-param name="titleText" select="$titleText"/>
  </xsl:call-template>
</xsl:template>

<xsl:template name="OutputDeliverer2">
  <xsl:param name="elementText"/>
  <xsl:param name="rowNumber"/>
  <xsl:param name="isDataColumn"/>
  <xsl:param name="titleText"/>
  <xsl:variable name="shown" select="normalize-space($elementText) != ''"/>
  <xsl:if test="$shown">
    <xsl:choose>
      <xsl:when test="$isDataColumn = 1">
        <xsl:value-of select="$elementText"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$titleText"/>
      </xsl:otherwise>
    </xsl:choose>
    <br/>
  </xsl:if>
  <xsl:if test="$rowNumber &lt; 2">
    <xsl:call-template name="OutputDeliverer">
      <xsl:with-param name="rowNumber" select="$rowNumber + 1"/>
      <xsl:with-param name="isDataColumn" select="$isDataColumn"/>
      <xsl:with-param name="titleText">
        <xsl:if test="not($shown)">
          <xsl:value-of select="$titleText"/>
        </xsl:if>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:if>
</xsl:template>

<!-- Paivays tai jakso: yksittainen paiva, muuten alku - loppu -->
<xsl:template name="OutputDatePeriod">
  <xsl:param name="theDate"/>
  <xsl:param name="theDateFormat"/>
  <xsl:param name="theStartDate"/>
  <xsl:param name="theStartDateFormat"/>
  <xsl:param name="theEndDate"/>
  <xsl:param name="theEndDateFormat"/>
  <xsl:choose>
    <xsl:when test="string-length($theDate) != 0">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$theDate"/>
        <xsl:with-param name="theFormat" select="$theDateFormat"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:when test="string-length($theStartDate) != 0">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$theStartDate"/>
        <xsl:with-param name="theFormat" select="$theStartDateFormat"/>
      </xsl:call-template>
      <xsl:if test="string-length($theEndDate) != 0">
        <xsl:text> - </xsl:text>
        <xsl:call-template name="OutputDate">
          <xsl:with-param name="theDate" select="$theEndDate"/>
          <xsl:with-param name="theFormat" select="$theEndDateFormat"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:when>
  </xsl:choose>
</xsl:template>

<!-- Paivays muodossa p.k.vvvv, aikaleimalla lisaksi hh:mm:ss -->
<xsl:template name="OutputDate">
  <xsl:param name="theDate"/>
  <xsl:param name="theFormat"/>
  <xsl:if test="string-length($theDate) != 0">
    <xsl:value-of select="number(substring($theDate, 7, 2))"/>
    <xsl:text>.</xsl:text>
    <xsl:value-of select="number(substring($theDate, 5, 2))"/>
    <xsl:text>.</xsl:text>
    <xsl:value-of select="substring($theDate, 1, 4)"/>
    <xsl:if test="$theFormat = 'CCYYMMDDHHMMSS'">
      <xsl:text> </xsl:text>
      <xsl:value-of select="substring($theDate, 9, 2)"/>
      <xsl:text>:</xsl:text>
      <xsl:value-of select="substring($theDate, 11, 2)"/>
      <xsl:text>:</xsl:text>
      <xsl:value-of select="substring($theDate, 13, 2)"/>
    </xsl:if>
  </xsl:if>
</xsl:template>

<!-- Tilinumero: IBAN neljan merkin ryhmina, kuudes ryhma saa loput; muu tunniste sellaisenaan -->
<xsl:template name="OutputEpiAccountID">
  <xsl:param name="scheme"/>
  <xsl:param name="account"/>
  <xsl:choose>
    <xsl:when test="$scheme = 'IBAN' and string-length($account) &gt; 4">
      <xsl:value-of select="substring($account, 1, 4)"/>
      <xsl:if test="string-length($account) &gt; 4">
        <xsl:text> </xsl:text>
        <xsl:value-of select="substring($account, 5, 4)"/>
      </xsl:if>
      <xsl:if test="string-length($account) &gt; 8">
        <xsl:text> </xsl:text>
        <xsl:value-of select="substring($account, 9, 4)"/>
      </xsl:if>
      <xsl:if test="string-length($account) &gt; 12">
        <xsl:text> </xsl:text>
        <xsl:value-of select="substring($account, 13, 4)"/>
      </xsl:if>
      <xsl:if test="string-length($account) &gt; 16">
        <xsl:text> </xsl:text>
        <xsl:value-of select="substring($account, 17, 4)"/>
      </xsl:if>
      <xsl:if test="string-length($account) &gt; 20">
        <xsl:text> </xsl:text>
        <xsl:value-of select="substring($account, 21)"/>
      </xsl:if>
    </xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="$account"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Summa ja valuutta: euroista sana, muuten valuuttakoodi -->
<xsl:template name="OutputAmount">
  <xsl:param name="amount"/>
  <xsl:param name="currency"/>
  <xsl:if test="string-length($amount) != 0">
    <xsl:value-of select="$amount"/>
    <xsl:text> </xsl:text>
    <xsl:choose>
      <xsl:when test="$currency = 'EUR'">
        <xsl:value-of select="$txtEur"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$currency"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:if>
</xsl:template>

<!-- Sahkopostiosoite linkkina -->
<xsl:template name="FormatEmail">
  <xsl:param name="email"/>
  <xsl:choose>
    <xsl:when test="translate(substring($email, 1, 7), 'MAILTO', 'mailto') = 'mailto:'">
      <xsl:call-template name="OutputEmail">
        <xsl:with-param name="email_a" select="$email"/>
        <xsl:with-param name="email_d" select="substring-after($email, ':')"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="OutputEmail">
        <xsl:with-param name="email_a" select="concat('mailto:', $email)"/>
        <xsl:with-param name="email_d" select="$email"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="OutputEmail">
  <xsl:param name="email_a"/>
  <xsl:param name="email_d"/>
  <a href="{$email_a}"><xsl:value-of select="$email_d"/></a>
</xsl:template>

<!-- WWW-linkki uuteen ikkunaan; ilman http- tai https-alkua eteen lisataan http:// -->
<xsl:template name="FormatLink">
  <xsl:param name="link"/>
  <xsl:param name="text"/>
  <xsl:variable name="lowerStart" select="translate(substring($link, 1, 6), 'HTPS', 'htps')"/>
  <xsl:choose>
    <xsl:when test="starts-with($lowerStart, 'http:') or starts-with($lowerStart, 'https:')">
      <xsl:call-template name="OutputLink">
        <xsl:with-param name="link_a" select="$link"/>
        <xsl:with-param name="text" select="$text"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="OutputLink">
        <xsl:with-param name="link_a" select="concat('http://', $link)"/>
        <xsl:with-param name="text" select="$text"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="OutputLink">
  <xsl:param name="link_a"/>
  <xsl:param name="text"/>
  <a href="{$link_a}" target="_blank">
    <xsl:choose>
      <xsl:when test="string-length($text) != 0">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$txtLink"/>
      </xsl:otherwise>
    </xsl:choose>
  </a>
</xsl:template>

<!-- Teksti neljan merkin ryhmina vasemmalta -->
<xsl:template name="OutputGrouped4">
  <xsl:param name="theText"/>
  <xsl:param name="isFirst"/>
  <xsl:choose>
    <xsl:when test="string-length($theText) &gt; 4">
      <xsl:value-of select="substring($theText, 1, 4)"/>
      <xsl:text> </xsl:text>
      <xsl:call-template name="OutputGrouped4">
        <xsl:with-param name="theText" select="substring($theText, 5)"/>
        <xsl:with-param name="isFirst" select="0"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="$theText"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Viitenumero viiden merkin ryhmina oikealta laskien -->
<xsl:template name="OutputEpiRemittanceInfoIdentifierGrouped">
  <xsl:param name="erii"/>
  <xsl:param name="isFirst"/>
  <xsl:choose>
    <xsl:when test="$isFirst = 1 and string-length($erii) &lt; 5">
      <xsl:value-of select="$erii"/>
    </xsl:when>
    <xsl:when test="string-length($erii) != 0">
      <xsl:value-of select="substring($erii, 1, 1)"/>
      <xsl:if test="string-length($erii) &gt; 1 and (string-length($erii) - 1) mod 5 = 0">
        <xsl:text> </xsl:text>
      </xsl:if>
      <xsl:call-template name="OutputEpiRemittanceInfoIdentifierGrouped">
        <xsl:with-param name="erii" select="substring($erii, 2)"/>
        <xsl:with-param name="isFirst" select="0"/>
      </xsl:call-template>
    </xsl:when>
  </xsl:choose>
</xsl:template>

<!-- Viitenumero ilman valilyonteja: etunollat pois, RF-viite neljan ja muu viiden ryhmina -->
<xsl:template name="OutputSpacelessEpiRemittanceInfoIdentifier">
  <xsl:param name="erii"/>
  <xsl:choose>
    <xsl:when test="starts-with($erii, '0')">
      <xsl:call-template name="OutputSpacelessEpiRemittanceInfoIdentifier">
        <xsl:with-param name="erii" select="substring($erii, 2)"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:when test="starts-with($erii, 'RF')">
      <xsl:call-template name="OutputGrouped4">
        <xsl:with-param name="theText" select="$erii"/>
        <xsl:with-param name="isFirst" select="1"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="OutputEpiRemittanceInfoIdentifierGrouped">
        <xsl:with-param name="erii" select="$erii"/>
        <xsl:with-param name="isFirst" select="1"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="OutputEpiRemittanceInfoIdentifier">
  <xsl:param name="erii"/>
  <xsl:call-template name="OutputSpacelessEpiRemittanceInfoIdentifier">
    <xsl:with-param name="erii" select="translate($erii, ' ', '')"/>
  </xsl:call-template>
</xsl:template>

<!-- Asiakirjan otsikko: laskun ja hyvityslaskun tunnetut nimet suomeksi, kopio suluissa -->
<xsl:template name="OutputTitle">
  <xsl:param name="invoiceTypeText"/>
  <xsl:param name="originCode"/>
  <xsl:param name="originText"/>
  <xsl:variable name="isInvoice" select="$invoiceTypeText = 'LASKU' or $invoiceTypeText = 'Lasku' or $invoiceTypeText = 'lasku' or $invoiceTypeText = 'FAKTURA' or $invoiceTypeText = 'Faktura' or $invoiceTypeText = 'faktura' or $invoiceTypeText = 'INVOICE' or $invoiceTypeText = 'Invoice' or $invoiceTypeText = 'invoice'"/>
  <xsl:variable name="isCreditNote" select="$invoiceTypeText = 'HYVITYSLASKU' or $invoiceTypeText = 'Hyvityslasku' or $invoiceTypeText = 'hyvityslasku' or $invoiceTypeText = 'KREDITERING' or $invoiceTypeText = 'Kreditering' or $invoiceTypeText = 'kreditering' or $invoiceTypeText = 'CREDIT NOTE' or $invoiceTypeText = 'Credit Note' or $invoiceTypeText = 'Credit note' or $invoiceTypeText = 'credit note'"/>
  <xsl:variable name="isCopyText" select="$originText = 'KOPIO' or $originText = 'Kopio' or $originText = 'kopio' or $originText = 'KOPIA' or $originText = 'Kopia' or $originText = 'kopia' or $originText = 'COPY' or $originText = 'Copy' or $originText = 'copy'"/>
  <xsl:choose>
    <xsl:when test="$isInvoice or $isCreditNote">
      <xsl:choose>
        <xsl:when test="$isInvoice">
          <xsl:value-of select="$txtINVOICE"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$txtCREDITNOTE"/>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:if test="$originCode = 'Copy'">
        <xsl:choose>
          <xsl:when test="$isCopyText">
            <xsl:text> (</xsl:text>
            <xsl:value-of select="$txtCOPY"/>
            <xsl:text>)</xsl:text>
          </xsl:when>
          <xsl:when test="string-length($originText) != 0">
            <xsl:text> (</xsl:text>
            <xsl:value-of select="$originText"/>
            <xsl:text>)</xsl:text>
          </xsl:when>
        </xsl:choose>
      </xsl:if>
    </xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="$invoiceTypeText"/>
      <xsl:if test="$originCode = 'Copy' and string-length($originText) != 0">
        <xsl:text> (</xsl:text>
        <xsl:value-of select="$originText"/>
        <xsl:text>)</xsl:text>
      </xsl:if>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Yksi laskurivi tai alarivi: sarakkeet ja niiden alle lisatiedot omina riveinaan -->
<xsl:template name="OutputRow">
  <xsl:param name="styleName"/>
  <xsl:param name="addEmptyRow"/>
  <xsl:param name="ArticleName"/>
  <xsl:param name="ArticleInfoUrlText"/>
  <xsl:param name="RowIdentifier"/>
  <xsl:param name="RowIdentifierUrlText"/>
  <xsl:param name="RowIdentifierDate"/>
  <xsl:param name="RowIdentifierDateFormat"/>
  <xsl:param name="ArticleIdentifier"/>
  <xsl:param name="BuyerArticleIdentifier"/>
  <xsl:param name="RowQuotationIdentifier"/>
  <xsl:param name="RowQuotationIdentifierUrlText"/>
  <xsl:param name="DeliveredQuantity"/>
  <xsl:param name="DeliveredQuantityUnitCode"/>
  <xsl:param name="OrderedQuantity"/>
  <xsl:param name="OrderedQuantityUnitCode"/>
  <xsl:param name="ConfirmedQuantity"/>
  <xsl:param name="ConfirmedQuantityUnitCode"/>
  <xsl:param name="UnitPriceAmount"/>
  <xsl:param name="UnitPriceUnitCode"/>
  <xsl:param name="RowDeliveryDate"/>
  <xsl:param name="RowDeliveryDateFormat"/>
  <xsl:param name="StartDate"/>
  <xsl:param name="StartDateFormat"/>
  <xsl:param name="EndDate"/>
  <xsl:param name="EndDateFormat"/>
  <xsl:param name="RowDeliveryIdentifier"/>
  <xsl:param name="RowDeliveryIdentifierUrlText"/>
  <xsl:param name="RowDiscountPercent"/>
  <xsl:param name="RowVatRatePercent"/>
  <xsl:param name="RowVatAmount"/>
  <xsl:param name="RowVatExcludedAmount"/>
  <xsl:param name="RowAmount"/>
  <xsl:param name="TerminalAddressText"/>
  <xsl:param name="WaybillIdentifier"/>
  <xsl:param name="AgreementIdentifier"/>
  <xsl:param name="AgreementIdentifierUrlText"/>
  <xsl:param name="OriginalInvoiceNumber"/>
  <xsl:param name="PriceListIdentifier"/>
  <xsl:param name="PriceListIdentifierUrlText"/>
  <xsl:param name="RequestOfQuotationIdentifier"/>
  <xsl:param name="RequestOfQuotationIdentifierUrlText"/>
  <xsl:param name="DelivererName1"/>
  <xsl:param name="DelivererName2"/>
  <xsl:param name="DelivererName3"/>
  <xsl:param name="DelivererIdentifier"/>
  <xsl:param name="DelivererCountryCode"/>
  <xsl:param name="DelivererCountryName"/>
  <xsl:param name="ManufacturerName1"/>
  <xsl:param name="ManufacturerName2"/>
  <xsl:param name="ManufacturerName3"/>
  <xsl:param name="ManufacturerIdentifier"/>
  <xsl:param name="ManufacturerCountryCode"/>
  <xsl:param name="ManufacturerCountryName"/>
  <xsl:param name="ShortProposedAccountIdentifier"/>
  <xsl:param name="NormalProposedAccountIdentifier"/>
  <xsl:param name="AccountDimensionText"/>
  <xsl:if test="string-length($addEmptyRow) != 0">
    <tr id="invoiceRowStyle">
      <td colspan="8"><br/></td>
    </tr>
  </xsl:if>
  <!-- Sarakkeiden solut; rivi vain, kun siina on tekstia -->
  <xsl:if test="$useColHdrRow1 + $useColHdrRow2 + $useColHdrRow3 != 0">
    <xsl:variable name="cells">
      <tr id="{$styleName}" valign="top">
        <xsl:if test="$useRowCol1 != 0">
          <td align="left">
            <xsl:if test="$foundArticleName != 0">
              <xsl:choose>
                <xsl:when test="string-length($ArticleInfoUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="$ArticleInfoUrlText"/>
                    <xsl:with-param name="text" select="$ArticleName"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="$ArticleName"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
            <xsl:if test="$foundRowIdentifier != 0">
              <xsl:choose>
                <xsl:when test="string-length($RowIdentifierUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="$RowIdentifierUrlText"/>
                    <xsl:with-param name="text" select="$RowIdentifier"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="$RowIdentifier"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
            <xsl:if test="$foundRowIdentifierDate != 0">
              <xsl:call-template name="OutputDate">
                <xsl:with-param name="theDate" select="$RowIdentifierDate"/>
                <xsl:with-param name="theFormat" select="$RowIdentifierDateFormat"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
          </td>
        </xsl:if>
        <xsl:if test="$useRowCol2 != 0">
          <td align="left">
            <xsl:if test="$foundArticleIdentifier != 0">
              <xsl:value-of select="$ArticleIdentifier"/><br/>
            </xsl:if>
            <xsl:if test="$foundBuyerArticleIdentifier != 0">
              <xsl:value-of select="$BuyerArticleIdentifier"/><br/>
            </xsl:if>
            <xsl:if test="$foundRowQuotationIdentifier != 0">
              <xsl:choose>
                <xsl:when test="string-length($RowQuotationIdentifierUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="$RowQuotationIdentifierUrlText"/>
                    <xsl:with-param name="text" select="$RowQuotationIdentifier"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="$RowQuotationIdentifier"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
          </td>
        </xsl:if>
        <xsl:if test="$useRowCol3 != 0">
          <td align="left">
            <xsl:if test="$foundDeliveredQuantity != 0">
              <xsl:if test="string-length($DeliveredQuantity) != 0">
                <xsl:value-of select="$DeliveredQuantity"/>
                <xsl:text> </xsl:text>
                <xsl:value-of select="$DeliveredQuantityUnitCode"/>
              </xsl:if>
              <br/>
            </xsl:if>
            <xsl:if test="$foundOrderedQuantity != 0">
              <xsl:if test="string-length($OrderedQuantity) != 0">
                <xsl:value-of select="$OrderedQuantity"/>
                <xsl:text> </xsl:text>
                <xsl:value-of select="$OrderedQuantityUnitCode"/>
              </xsl:if>
              <br/>
            </xsl:if>
            <xsl:if test="$foundConfirmedQuantity != 0">
              <xsl:if test="string-length($ConfirmedQuantity) != 0">
                <xsl:value-of select="$ConfirmedQuantity"/>
                <xsl:text> </xsl:text>
                <xsl:value-of select="$ConfirmedQuantityUnitCode"/>
              </xsl:if>
              <br/>
            </xsl:if>
          </td>
        </xsl:if>
        <xsl:if test="$useRowCol4 != 0">
          <td align="left">
            <xsl:if test="$foundUnitPriceAmount != 0">
              <xsl:if test="string-length($UnitPriceAmount) != 0">
                <xsl:value-of select="$UnitPriceAmount"/>
                <xsl:text> </xsl:text>
                <xsl:value-of select="$UnitPriceUnitCode"/>
              </xsl:if>
              <br/>
            </xsl:if>
            <xsl:if test="$foundRowDeliveryDates != 0">
              <xsl:call-template name="OutputDatePeriod">
                <xsl:with-param name="theDate" select="$RowDeliveryDate"/>
                <xsl:with-param name="theDateFormat" select="$RowDeliveryDateFormat"/>
                <xsl:with-param name="theStartDate" select="$StartDate"/>
                <xsl:with-param name="theStartDateFormat" select="$StartDateFormat"/>
                <xsl:with-param name="theEndDate" select="$EndDate"/>
                <xsl:with-param name="theEndDateFormat" select="$EndDateFormat"/>
              </xsl:call-template>
              <br/>
            </xsl:if>
            <xsl:if test="$foundRowDeliveryIdentifier != 0">
              <xsl:choose>
                <xsl:when test="string-length($RowDeliveryIdentifierUrlText) != 0">
                  <xsl:call-template name="FormatLink">
                    <xsl:with-param name="link" select="$RowDeliveryIdentifierUrlText"/>
                    <xsl:with-param name="text" select="$RowDeliveryIdentifier"/>
                  </xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:value-of select="$RowDeliveryIdentifier"/>
                </xsl:otherwise>
              </xsl:choose>
              <br/>
            </xsl:if>
          </td>
        </xsl:if>
        <xsl:if test="$useRowCol5 != 0">
          <td align="right"><xsl:value-of select="$RowDiscountPercent"/><br/></td>
        </xsl:if>
        <xsl:if test="$useRowCol6 != 0">
          <td align="right"><xsl:value-of select="$RowVatRatePercent"/><br/></td>
        </xsl:if>
        <xsl:if test="$useRowCol7 != 0">
          <td align="right">
            <xsl:if test="$foundRowVatAmount != 0">
              <xsl:value-of select="$RowVatAmount"/><br/>
            </xsl:if>
            <xsl:if test="$foundRowVatExcludedAmount != 0">
              <xsl:value-of select="$RowVatExcludedAmount"/><br/>
            </xsl:if>
          </td>
        </xsl:if>
        <xsl:if test="$useRowCol8 != 0">
          <td align="right"><xsl:value-of select="$RowAmount"/><br/></td>
        </xsl:if>
      </tr>
    </xsl:variable>
    <xsl:if test="normalize-space($cells) != ''">
      <xsl:copy-of select="$cells"/>
    </xsl:if>
  </xsl:if>

  <!-- Lisatiedot: otsikko ja arvo, kukin vain kun arvo on annettu -->
  <xsl:if test="string-length($TerminalAddressText) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtTerminalAddress"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7"><xsl:value-of select="$TerminalAddressText"/></td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($WaybillIdentifier) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtWaybillIdentifier"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7"><xsl:value-of select="$WaybillIdentifier"/></td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($AgreementIdentifier) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtAgreementIdentifier"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7">
        <xsl:choose>
          <xsl:when test="string-length($AgreementIdentifierUrlText) != 0">
            <xsl:call-template name="FormatLink">
              <xsl:with-param name="link" select="$AgreementIdentifierUrlText"/>
              <xsl:with-param name="text" select="$AgreementIdentifier"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="$AgreementIdentifier"/>
          </xsl:otherwise>
        </xsl:choose>
      </td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($OriginalInvoiceNumber) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtOriginalInvoice"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7"><xsl:value-of select="$OriginalInvoiceNumber"/></td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($PriceListIdentifier) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtPriceListIdentifier"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7">
        <xsl:choose>
          <xsl:when test="string-length($PriceListIdentifierUrlText) != 0">
            <xsl:call-template name="FormatLink">
              <xsl:with-param name="link" select="$PriceListIdentifierUrlText"/>
              <xsl:with-param name="text" select="$PriceListIdentifier"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="$PriceListIdentifier"/>
          </xsl:otherwise>
        </xsl:choose>
      </td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($RequestOfQuotationIdentifier) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtRequestOfQuotationIdentifier"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7">
        <xsl:choose>
          <xsl:when test="string-length($RequestOfQuotationIdentifierUrlText) != 0">
            <xsl:call-template name="FormatLink">
              <xsl:with-param name="link" select="$RequestOfQuotationIdentifierUrlText"/>
              <xsl:with-param name="text" select="$RequestOfQuotationIdentifier"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="$RequestOfQuotationIdentifier"/>
          </xsl:otherwise>
        </xsl:choose>
      </td>
    </tr>
  </xsl:if>
  <xsl:variable name="delivererNames" select="concat($DelivererName1, $DelivererName2, $DelivererName3)"/>
  <xsl:if test="string-length($delivererNames) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtDeliverer"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7">
        <xsl:if test="string-length($DelivererName1) != 0"><xsl:value-of select="$DelivererName1"/><br/></xsl:if>
        <xsl:if test="string-length($DelivererName2) != 0"><xsl:value-of select="$DelivererName2"/><br/></xsl:if>
        <xsl:if test="string-length($DelivererName3) != 0"><xsl:value-of select="$DelivererName3"/><br/></xsl:if>
      </td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($DelivererIdentifier) != 0">
    <tr id="{$styleName}">
      <td>
        <xsl:if test="string-length($delivererNames) = 0">
          <b><xsl:value-of select="$txtDeliverer"/><xsl:text>:</xsl:text></b>
        </xsl:if>
      </td>
      <td colspan="7"><xsl:value-of select="$DelivererIdentifier"/></td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($DelivererCountryCode) != 0 or string-length($DelivererCountryName) != 0">
    <tr id="{$styleName}">
      <td>
        <xsl:if test="string-length($delivererNames) = 0 and string-length($DelivererIdentifier) = 0">
          <b><xsl:value-of select="$txtDeliverer"/><xsl:text>:</xsl:text></b>
        </xsl:if>
      </td>
      <td colspan="7">
        <xsl:value-of select="$DelivererCountryCode"/>
        <xsl:if test="string-length($DelivererCountryCode) != 0 and string-length($DelivererCountryName) != 0">
          <xsl:text> / </xsl:text>
        </xsl:if>
        <xsl:value-of select="$DelivererCountryName"/>
      </td>
    </tr>
  </xsl:if>
  <xsl:variable name="manufacturerNames" select="concat($ManufacturerName1, $ManufacturerName2, $ManufacturerName3)"/>
  <xsl:if test="string-length($manufacturerNames) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtManufacturer"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7">
        <xsl:if test="string-length($ManufacturerName1) != 0"><xsl:value-of select="$ManufacturerName1"/><br/></xsl:if>
        <xsl:if test="string-length($ManufacturerName2) != 0"><xsl:value-of select="$ManufacturerName2"/><br/></xsl:if>
        <xsl:if test="string-length($ManufacturerName3) != 0"><xsl:value-of select="$ManufacturerName3"/><br/></xsl:if>
      </td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($ManufacturerIdentifier) != 0">
    <tr id="{$styleName}">
      <td>
        <xsl:if test="string-length($manufacturerNames) = 0">
          <b><xsl:value-of select="$txtManufacturer"/><xsl:text>:</xsl:text></b>
        </xsl:if>
      </td>
      <td colspan="7"><xsl:value-of select="$ManufacturerIdentifier"/></td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($ManufacturerCountryCode) != 0 or string-length($ManufacturerCountryName) != 0">
    <tr id="{$styleName}">
      <td>
        <xsl:if test="string-length($manufacturerNames) = 0">
          <b><xsl:value-of select="$txtManufacturer"/><xsl:text>:</xsl:text></b>
        </xsl:if>
      </td>
      <td colspan="7">
        <xsl:value-of select="$ManufacturerCountryCode"/>
        <xsl:if test="string-length($ManufacturerCountryCode) != 0 and string-length($ManufacturerCountryName) != 0">
          <xsl:text> / </xsl:text>
        </xsl:if>
        <xsl:value-of select="$ManufacturerCountryName"/>
      </td>
    </tr>
  </xsl:if>
  <xsl:if test="string-length($ShortProposedAccountIdentifier) != 0 or string-length($NormalProposedAccountIdentifier) != 0 or string-length($AccountDimensionText) != 0">
    <tr id="{$styleName}">
      <td><b><xsl:value-of select="$txtProposedAccountIdentifier"/><xsl:text>:</xsl:text></b></td>
      <td colspan="7">
        <xsl:value-of select="$ShortProposedAccountIdentifier"/>
        <xsl:if test="string-length($ShortProposedAccountIdentifier) != 0 and string-length($NormalProposedAccountIdentifier) != 0">
          <xsl:text>, </xsl:text>
        </xsl:if>
        <xsl:value-of select="$NormalProposedAccountIdentifier"/>
        <xsl:if test="string-length($AccountDimensionText) != 0 and (string-length($ShortProposedAccountIdentifier) != 0 or string-length($NormalProposedAccountIdentifier) != 0)">
          <xsl:text>, </xsl:text>
        </xsl:if>
        <xsl:value-of select="$AccountDimensionText"/>
      </td>
    </tr>
  </xsl:if>
</xsl:template>

</xsl:stylesheet>
